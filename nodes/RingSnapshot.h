// RingSnapshot: a copy of the newest samples of a recording ring, handed from the thread that
// writes the ring to the GUI. The GUI sizes the copy and asks; the writer fills it at the start of
// its next cycle and marks it filled; the GUI takes it. Neither side touches the copy while the
// other may: the state is the hand-over.
// Thread: Request and Take on the GUI thread (Request may allocate); Fill where the ring is
// written (the audio thread while running; lock-free, no allocation).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace nd {

// Copies the newest out.size() samples before writePos (oldest first), wrapping in the ring.
// out must not be longer than the ring.
inline void CopyNewestSamples(
    std::span<const std::int32_t> ring, int writePos, std::span<std::int32_t> out) noexcept
{
    const auto length = static_cast<std::int64_t>(ring.size());
    const auto count = static_cast<std::int64_t>(out.size());
    if (length == 0 || count > length)
        return;
    std::int64_t from = (writePos - count) % length;
    if (from < 0)
        from += length;
    for (std::int64_t i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i)] = ring[static_cast<std::size_t>(from)];
        if (++from == length)
            from = 0;
    }
}

class RingSnapshot {
public:
    // The most samples one copy holds: a view needs a few per pixel column, and the writer's
    // cycle must stay short.
    static constexpr std::int32_t kLimit = 1 << 16;

    // GUI: asks for the newest count samples (at most kLimit). Returns false while a request is
    // open or a copy waits to be taken.
    bool Request(std::int32_t count)
    {
        if (state_.load(std::memory_order_acquire) != kIdle)
            return false;
        copy_.resize(static_cast<std::size_t>(std::clamp(count, 0, kLimit)));
        filled_ = 0;
        state_.store(kAsked, std::memory_order_release);
        return true;
    }

    // Writer: answers an open request from the ring and its write position.
    void Fill(std::span<const std::int32_t> ring, int writePos) noexcept
    {
        if (state_.load(std::memory_order_acquire) != kAsked)
            return;
        const std::size_t n = std::min(copy_.size(), ring.size());
        CopyNewestSamples(ring, writePos, std::span<std::int32_t>(copy_).first(n));
        filled_ = static_cast<std::int32_t>(n);
        state_.store(kFilled, std::memory_order_release);
    }

    // GUI: moves a filled copy into out (oldest first) and returns true; false when none is ready.
    bool Take(std::vector<std::int32_t>& out)
    {
        if (state_.load(std::memory_order_acquire) != kFilled)
            return false;
        out.assign(copy_.begin(), copy_.begin() + filled_);
        state_.store(kIdle, std::memory_order_release);
        return true;
    }

private:
    static constexpr int kIdle = 0;
    static constexpr int kAsked = 1;
    static constexpr int kFilled = 2;
    std::atomic<int> state_ { kIdle };
    std::vector<std::int32_t>
        copy_; // written by the GUI while not asked, by the writer while asked
    std::int32_t filled_ = 0;
};

} // namespace nd
