// The arithmetic of the level trigger: whether a block holds a sample that reaches the threshold
// on the chosen edge.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <span>

namespace nd {

// Which movement of the signal may fire the trigger.
enum class TDXTriggerMode : std::uint8_t { trgOnUp, trgOnDn, trgOnUpDn };

inline bool IsValidTriggerMode(TDXTriggerMode mode) noexcept
{
    return static_cast<unsigned>(mode) <= static_cast<unsigned>(TDXTriggerMode::trgOnUpDn);
}

// True when a sample x of block, compared with the sample before it (the first with the last
// sample of the same block), moves in the direction of mode and reaches level: at or above a level
// of 0 or more, at or below a negative level.
inline bool BlockReachesLevel(
    std::span<const std::int32_t> block, std::int32_t level, TDXTriggerMode mode) noexcept
{
    const std::size_t n = block.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t x = block[i];
        const std::int32_t p = block[i == 0 ? n - 1 : i - 1];
        const bool edge = mode == TDXTriggerMode::trgOnUpDn
            || (mode == TDXTriggerMode::trgOnUp && p < x)
            || (mode == TDXTriggerMode::trgOnDn && p > x);
        if (edge && (level >= 0 ? x >= level : x <= level))
            return true;
    }
    return false;
}

} // namespace nd
