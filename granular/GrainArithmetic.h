// The integer arithmetic of grain mixing: a 64-bit product shifted by the 10 fractional bits of
// the cloud's gains and saturated to the sample range, so a loud grain clips instead of wrapping
// into noise.
// Thread: any; lock-free, no allocation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nd {

inline constexpr int kGrainGainBits = 10; // 1024 stands for 1.0

inline std::int32_t SaturateToInt32(std::int64_t v) noexcept
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// (sample * gain) >> 10, formed in 64 bits and saturated.
inline std::int32_t GrainScale(std::int32_t sample, std::int32_t gain) noexcept
{
    return SaturateToInt32(
        (static_cast<std::int64_t>(sample) * static_cast<std::int64_t>(gain)) >> kGrainGainBits);
}

// out + (sample * gain) >> 10, saturated.
inline void GrainMix(std::int32_t& out, std::int32_t sample, std::int32_t gain) noexcept
{
    out = SaturateToInt32(static_cast<std::int64_t>(out)
        + ((static_cast<std::int64_t>(sample) * static_cast<std::int64_t>(gain))
            >> kGrainGainBits));
}

} // namespace nd
