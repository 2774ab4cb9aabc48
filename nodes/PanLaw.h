// The pan nodes' law: a linear crossfade between the two targets next to the pan position, the
// targets spaced evenly over 0 .. 1.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"

#include <cstdint>
#include <span>

namespace nd {

// The distance between neighbouring targets on the pan scale 0 .. 1.
inline double PanSpacing(int targets) noexcept { return targets > 1 ? 1.0 / (targets - 1) : 1.0; }

// Gains on the scale unity (the node's 0 dB level) for pan position pan and gains.size()
// targets: the two targets around pan share unity linearly, every other target gets 0.
inline void ComputePanGains(double pan, std::int32_t unity, std::span<std::int32_t> gains) noexcept
{
    const int n = static_cast<int>(gains.size());
    const double s = PanSpacing(n);
    const double d = unity;
    int i = 0;
    while (i <= n - 1) {
        if (i * s > pan || pan > (i + 1) * s) {
            gains[static_cast<std::size_t>(i)] = 0;
            i += 1;
            continue;
        }
        const double f = (pan - i * s) / s;
        gains[static_cast<std::size_t>(i)] = RoundToInt(d - d * f);
        if (i + 1 < n)
            gains[static_cast<std::size_t>(i + 1)] = RoundToInt(f * d);
        i += 2;
    }
}

} // namespace nd
