// The grains' pan law: the near side keeps the full gain, the far side loses 2 dB per pan step
// away from the centre, so it is all but silent at 0 and 100. There is no centre attenuation.
// Thread: any; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nd {

struct GrainGains {
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// Gains for base and a whole-numbered pan position (clamped to 0 .. 100).
inline GrainGains PanGains(std::int32_t base, std::int32_t pan) noexcept
{
    pan = std::clamp(pan, 0, 100);
    const int d = pan < 50 ? 2 * pan - 100 : -2 * (pan - 50);
    const std::int32_t a
        = RoundToInt(std::min(32767.0 * std::exp(d * 0.11512925465), 2147483647.0));
    const auto far = static_cast<std::int32_t>(
        static_cast<std::int64_t>(a) * static_cast<std::int64_t>(base) / 32768);
    return pan < 50 ? GrainGains { base, far } : GrainGains { far, base };
}

} // namespace nd
