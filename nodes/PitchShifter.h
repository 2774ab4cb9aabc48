// PitchShifter: the arithmetic of the pitch shifter node, a two-tap delay-line shifter. The input
// is recorded into a ring of N samples; two read taps half a ring apart move through it at the
// speed factor, each weighted by a window table at its distance from the write position, so one
// tap fades out while the other fades in. Every index is bounded by the ring span passed in.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace nd {

class PitchShifter {
public:
    // Forgets where the taps and the writer were.
    void Reset() noexcept
    {
        readDistance_ = 0.0;
        writePos_ = 0;
    }

    // Distance of the first tap behind the write position, in samples.
    double ReadDistance() const noexcept { return readDistance_; }
    int WritePosition() const noexcept { return writePos_; }
    // The ring length the last block ran with (0 before the first).
    int RingLength() const noexcept { return ringLength_; }

    // Runs one block. ring is the part of the ring in use (N = its size); a size other than the
    // last block's restarts the read distance at 0 and brings the write position into the new
    // ring. window weights the taps; their weighted sum is divided by 8192, so a window peaking
    // at 4095 gives about half the input level. step(speed) is called once per sample before the
    // speed is used, to glide it.
    template <class SpeedStep>
    void Process(std::span<const std::int32_t> in, std::span<std::int32_t> out,
        std::span<std::int32_t> ring, std::span<const std::int32_t> window, double& speed,
        SpeedStep&& step) noexcept
    {
        const std::size_t count = std::min(in.size(), out.size());
        const int n = static_cast<int>(std::min<std::size_t>(ring.size(), 0x7fffffff));
        if (n != ringLength_) {
            ringLength_ = n;
            readDistance_ = 0.0;
            if (writePos_ >= n)
                writePos_ = 0;
        }
        if (n < 2 || window.empty()) { // nothing to read from: silence, nothing recorded
            std::fill_n(out.begin(), count, 0);
            return;
        }
        const int tableLast = static_cast<int>(window.size()) - 1;
        const double ratio = static_cast<double>(window.size()) / n;
        const int half = n / 2;
        double d = readDistance_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t x = in[i]; // in and out may be the same block
            step(speed);
            if (d <= 0.0)
                d = n - 1;
            else if (d >= n)
                d = 0.0;
            const int d1 = TruncToInt(d);
            int d2 = d1 - half;
            if (d2 < 0)
                d2 += n;
            // d * ratio stays below the table length, but rounding may reach it.
            const std::int32_t w1 = window[std::min(TruncToInt(d * ratio), tableLast)];
            const std::int32_t w2 = window[std::min(TruncToInt(d2 * ratio), tableLast)];
            const std::uint32_t sum
                = WrappedProduct(w1, ReadBack(ring, d1)) + WrappedProduct(w2, ReadBack(ring, d2));
            out[i] = static_cast<std::int32_t>(sum) / 8192;
            d += 1.0 - speed;
            ring[static_cast<std::size_t>(writePos_)] = x;
            if (++writePos_ >= n)
                writePos_ = 0;
        }
        readDistance_ = d;
    }

private:
    // The sample d back from the write position, read before the new one is written: d = 0 is
    // the oldest sample of the ring.
    std::int32_t ReadBack(std::span<const std::int32_t> ring, int d) const noexcept
    {
        const int index = d <= writePos_ ? writePos_ - d : ringLength_ - d + writePos_;
        return ring[static_cast<std::size_t>(index)];
    }
    // A 32-bit product that wraps as 32-bit integer arithmetic does.
    static std::uint32_t WrappedProduct(std::int32_t a, std::int32_t b) noexcept
    {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b);
    }

    double readDistance_ = 0.0;
    int writePos_ = 0;
    int ringLength_ = 0;
};

} // namespace nd
