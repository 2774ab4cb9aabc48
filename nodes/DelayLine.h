// DelayLine: the arithmetic of the delay nodes. Each sample is first recorded at the write
// position, then the output is read d samples back (d = 0 reads the sample just recorded), then
// the write position advances and wraps. Every read is bounded by the ring it is attached to now.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace nd {

class DelayLine {
public:
    // The ring to record into (at least one entry); a write position beyond it starts at 0.
    void Attach(std::span<std::int32_t> ring) noexcept
    {
        ring_ = ring;
        if (writePos_ >= Length())
            writePos_ = 0;
    }
    std::span<std::int32_t> Ring() const noexcept { return ring_; }
    int Length() const noexcept { return static_cast<int>(ring_.size()); }
    int WritePosition() const noexcept { return writePos_; }
    void SetWritePosition(int position) noexcept
    {
        writePos_ = position >= 0 && position < Length() ? position : 0;
    }
    // The largest delay the ring can give.
    int MaxDelay() const noexcept { return Length() - 1; }

    // Records the input and passes it through.
    void ProcessThrough(std::span<const std::int32_t> in, std::span<std::int32_t> out) noexcept
    {
        const std::size_t n = std::min(in.size(), out.size());
        for (std::size_t i = 0; i < n; ++i) {
            ring_[static_cast<std::size_t>(writePos_)] = in[i];
            out[i] = in[i];
            Advance();
        }
    }

    // A fixed delay of delay samples, clamped to the ring.
    void ProcessFixed(
        std::span<const std::int32_t> in, std::span<std::int32_t> out, int delay) noexcept
    {
        const int d = ClampDelay(delay);
        const std::size_t n = std::min(in.size(), out.size());
        for (std::size_t i = 0; i < n; ++i) {
            ring_[static_cast<std::size_t>(writePos_)] = in[i];
            out[i] = ReadBack(d);
            Advance();
        }
    }

    // A delay that moves: step(delay) takes one glide step per sample, and the read uses the
    // rounded delay, clamped to the ring.
    template <class GlideStep>
    void ProcessGliding(std::span<const std::int32_t> in, std::span<std::int32_t> out,
        double& delay, GlideStep&& step) noexcept
    {
        const std::size_t n = std::min(in.size(), out.size());
        for (std::size_t i = 0; i < n; ++i) {
            step(delay);
            const int d = ClampDelay(RoundToInt(delay));
            ring_[static_cast<std::size_t>(writePos_)] = in[i];
            out[i] = ReadBack(d);
            Advance();
        }
    }

    // A delay of Round(control[i] * depth) + baseDelay samples, clamped to 0 .. maxDelay and to
    // the ring.
    void ProcessModulated(std::span<const std::int32_t> in, std::span<const std::int32_t> control,
        std::span<std::int32_t> out, double depth, int baseDelay, int maxDelay) noexcept
    {
        const std::int64_t top = std::clamp(maxDelay, 0, MaxDelay());
        const std::size_t n = std::min({ in.size(), control.size(), out.size() });
        for (std::size_t i = 0; i < n; ++i) {
            ring_[static_cast<std::size_t>(writePos_)] = in[i];
            const std::int64_t wanted
                = std::int64_t { RoundToInt(control[i] * depth) } + std::int64_t { baseDelay };
            out[i] = ReadBack(static_cast<int>(std::clamp<std::int64_t>(wanted, 0, top)));
            Advance();
        }
    }

private:
    int ClampDelay(int delay) const noexcept { return std::clamp(delay, 0, MaxDelay()); }
    std::int32_t ReadBack(int d) const noexcept
    {
        const int index = writePos_ >= d ? writePos_ - d : Length() - d + writePos_;
        return ring_[static_cast<std::size_t>(index)];
    }
    void Advance() noexcept
    {
        if (++writePos_ >= Length())
            writePos_ = 0;
    }

    std::span<std::int32_t> ring_;
    int writePos_ = 0;
};

} // namespace nd
