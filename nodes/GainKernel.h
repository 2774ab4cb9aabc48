// Fixed-point gain over blocks: scaling one block and crossfading two, with the engine's gain
// rule (64-bit product, low 32 bits, arithmetic shift).
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"
#include "engine/PropertyTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace nd {

// The fractional bits of a gain on the scale of a dB range: 255, 1023, 4095 and 32767 are unity
// for 8, 10, 12 and 15 bits.
inline int GainShift(TDXdbRange range) noexcept
{
    switch (range) {
    case TDXdbRange::dBr48dB:
        return 8;
    case TDXdbRange::dBr60dB:
        return 10;
    case TDXdbRange::dBr72dB:
        return 12;
    default:
        return 15;
    }
}

// The pan nodes' gains always have 10 fractional bits (unity 1023).
inline constexpr int kPanGainShift = 10;

// out[i] = in[i] * gain >> shift.
inline void ScaleBlock(std::span<const std::int32_t> in, std::span<std::int32_t> out,
    std::int32_t gain, int shift) noexcept
{
    const std::size_t n = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = ApplyGain(in[i], gain, shift);
}

// (a * gainA >> shift) + (b * gainB >> shift), the sum wrapping in 32 bits.
inline std::int32_t CrossfadeSample(
    std::int32_t a, std::int32_t b, std::int32_t gainA, std::int32_t gainB, int shift) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ApplyGain(a, gainA, shift))
        + static_cast<std::uint32_t>(ApplyGain(b, gainB, shift)));
}

// out[i] = CrossfadeSample(a[i], b[i], ...).
inline void CrossfadeBlock(std::span<const std::int32_t> a, std::span<const std::int32_t> b,
    std::span<std::int32_t> out, std::int32_t gainA, std::int32_t gainB, int shift) noexcept
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    n = n < out.size() ? n : out.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = CrossfadeSample(a[i], b[i], gainA, gainB, shift);
}

} // namespace nd
