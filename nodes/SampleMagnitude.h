// The magnitude of a sample for level measurement: |x| that stays in the int32 range, so the most
// negative sample reads as full magnitude instead of overflowing.
// Thread: any; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <limits>

namespace nd {

// |sample|, with -2147483648 giving 2147483647.
inline std::int32_t SampleMagnitude(std::int32_t sample) noexcept
{
    if (sample == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return sample < 0 ? -sample : sample;
}

} // namespace nd
