// Packing graph samples (32-bit integers on the 16-bit scale) into what the recorder writes:
// interleaved little-endian PCM of 8, 16, 24 or 32 bits for wave files, and 16-bit channels for
// the MP3 encoder.
// Thread: any (the recorder's writer thread); lock-free, no allocation.
#pragma once

#include "engine/SampleConversion.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace nd {

// 8 bits are unsigned around 128. With shift8Bit the 16-bit scale is shifted down by 8 bits;
// without it the samples are taken to be on the 8-bit scale already (a node at the 255 scale).
inline std::uint8_t PackSample8(std::int32_t sample, bool shift8Bit) noexcept
{
    const std::int32_t v = shift8Bit ? ClipTo16Bit(sample) >> 8 : std::clamp(sample, -128, 127);
    return static_cast<std::uint8_t>(v + 128);
}

// Writes every sample at bytesPerSample bytes (1 .. 4) into out. The wider formats carry the
// clipped 16-bit value in their top bits, so reading them back and shifting down gives the
// graph's samples exactly.
inline void PackWaveSamples(std::span<const std::int32_t> samples, int bytesPerSample,
    bool shift8Bit, std::uint8_t* out) noexcept
{
    switch (bytesPerSample) {
    case 1:
        for (std::int32_t s : samples)
            *out++ = PackSample8(s, shift8Bit);
        break;
    case 2:
        for (std::int32_t s : samples) {
            const auto v = static_cast<std::uint16_t>(ClipTo16Bit(s));
            *out++ = static_cast<std::uint8_t>(v);
            *out++ = static_cast<std::uint8_t>(v >> 8);
        }
        break;
    case 3:
        for (std::int32_t s : samples) {
            const auto v = static_cast<std::uint16_t>(ClipTo16Bit(s));
            *out++ = 0;
            *out++ = static_cast<std::uint8_t>(v);
            *out++ = static_cast<std::uint8_t>(v >> 8);
        }
        break;
    case 4:
        for (std::int32_t s : samples) {
            const auto v = static_cast<std::uint16_t>(ClipTo16Bit(s));
            *out++ = 0;
            *out++ = 0;
            *out++ = static_cast<std::uint8_t>(v);
            *out++ = static_cast<std::uint8_t>(v >> 8);
        }
        break;
    default:
        break;
    }
}

// Splits interleaved frames of 1 or 2 channels into 16-bit channels (right stays untouched for
// mono), with the sound cards' clipping.
inline void SplitPcm16(std::span<const std::int32_t> interleaved, int channels, std::int16_t* left,
    std::int16_t* right) noexcept
{
    if (channels == 1) {
        for (std::int32_t s : interleaved)
            *left++ = ClipTo16Bit(s);
        return;
    }
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        *left++ = ClipTo16Bit(interleaved[i]);
        *right++ = ClipTo16Bit(interleaved[i + 1]);
    }
}

} // namespace nd
