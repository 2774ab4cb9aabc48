// Conversion of graph blocks (32-bit integers on the 16-bit scale) into device formats.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <cstdint>

namespace nd {

// The sound cards' 16-bit clipping: values >= 32767 become 32767, values < -32767 become -32768.
inline std::int16_t ClipTo16Bit(std::int32_t sample) noexcept
{
    if (sample >= 32767)
        return 32767;
    if (sample < -32767)
        return -32768;
    return static_cast<std::int16_t>(sample);
}

// Full scale 32768 maps to 1.0; nothing is clipped.
inline float SampleToFloat(std::int32_t sample) noexcept
{
    return static_cast<float>(sample) * (1.0f / 32768.0f);
}

} // namespace nd
