// How a grain at a constant speed can step its read offset with integer additions and get
// exactly what the per-sample formula Round(Remaining * speed + Delay) gives.
// A finite speed is M * 2^-shift with M its 24-bit mantissa. The unrounded offset
// Delay + Remaining * |speed| (or Delay + (Length - Remaining) * |speed| backwards) is then a
// multiple of 2^-shift, and while it stays below 2^(52 - shift) the double arithmetic of the
// formula is exact, so the formula's result is that value rounded half to even. An accumulator
// holding the value times 2^shift moves by M per sample. A tie (a fraction of exactly one half)
// can only fall on a Remaining that is an odd multiple of 2^(shift - 1 - zeros of M); when that
// is beyond the grain's length, no tie occurs and rounding is a plain shift of a biased value.
// Thread: any; lock-free, no allocation.
#pragma once

#include <bit>
#include <cstdint>

namespace nd {

struct OffsetStepping {
    std::int32_t mantissa = 0; // M
    std::int8_t shift = 0; // 1 .. 40; 0 when the speed cannot be stepped
    bool ties = true; // whether an exact half can occur within the grain
};

// The stepping of speed for a grain of length samples. The caller still checks that the largest
// offset stays below ExactOffsetLimit.
inline OffsetStepping SteppingOf(float speed, std::int32_t length) noexcept
{
    const auto bits = std::bit_cast<std::uint32_t>(speed);
    const int exponent = static_cast<int>((bits >> 23) & 0xff);
    const std::uint32_t fraction = bits & 0x7fffff;
    OffsetStepping s;
    if (exponent == 0xff || (exponent == 0 && fraction != 0))
        return s; // not finite, or too small to matter: the formula handles it
    if (exponent == 0) { // zero: the offset is Delay
        s.shift = 1;
        s.ties = false;
        return s;
    }
    const int shift = 150 - exponent; // speed = (fraction | 2^23) * 2^(exponent - 150)
    // Above 40 the delay times 2^shift leaves the exact range; below 1 the speed exceeds 2^23.
    if (shift < 1 || shift > 40)
        return s;
    s.mantissa = static_cast<std::int32_t>(fraction | 0x800000);
    s.shift = static_cast<std::int8_t>(shift);
    const int tieBit = shift - 1 - std::countr_zero(static_cast<std::uint32_t>(s.mantissa));
    s.ties = tieBit >= 0 && (tieBit >= 31 ? false : (std::int64_t { 1 } << tieBit) <= length);
    return s;
}

// Unrounded offsets below this are exact in the double arithmetic of the formula.
inline double ExactOffsetLimit(const OffsetStepping& s) noexcept
{
    return static_cast<double>(std::int64_t { 1 } << (52 - s.shift));
}

} // namespace nd
