// The arithmetic of the sound-card device's poll: the timer period, the latency of a ring, and
// how many whole blocks fit into what the pacing PCM reports. Sizes are 64-bit, so no product
// of frames, bytes and milliseconds can overflow.
// Thread: any; no allocation.
#pragma once

#include <algorithm>
#include <cstdint>

namespace nd {

// Bytes of one 16-bit stereo frame.
inline constexpr std::int64_t kDXFrameBytes = 4;

// Milliseconds between polls: a ring of ringFrames is visited interrupts times per turn
// (integer divisions in this order, at least 1 ms).
inline std::int64_t DXPollPeriodMs(std::int64_t ringFrames, int interrupts, int rate) noexcept
{
    const std::int64_t bytes = ringFrames * kDXFrameBytes;
    const std::int64_t ms
        = bytes * 1000 / kDXFrameBytes / std::max(interrupts, 1) / std::max(rate, 1);
    return std::max<std::int64_t>(ms, 1);
}

// Milliseconds a ring of ringFrames holds (integer).
inline std::int64_t DXLatencyMs(std::int64_t ringFrames, int rate) noexcept
{
    return ringFrames * 1000 / std::max(rate, 1);
}

// Frames the poll may use from avail: never a whole ring (one frame less), never negative.
inline std::int64_t DXUsableFrames(std::int64_t avail, std::int64_t ringFrames) noexcept
{
    return std::clamp<std::int64_t>(avail, 0, std::max<std::int64_t>(ringFrames - 1, 0));
}

// Whole blocks of blockSize frames in the usable part of avail.
inline std::int64_t DXWholeBlocks(
    std::int64_t avail, std::int64_t ringFrames, std::int64_t blockSize) noexcept
{
    return DXUsableFrames(avail, ringFrames) / std::max<std::int64_t>(blockSize, 1);
}

} // namespace nd
