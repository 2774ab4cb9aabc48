// Float-to-integer conversions and the fixed-point gain: the one place where the engine's
// rounding and gain arithmetic are defined.
// Thread: any; lock-free, no allocation.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace nd {

namespace detail {

    // NaN gives 0, values outside the int32 range clamp, everything else goes through toInteger.
    template <class ToInteger>
    inline std::int32_t ClampedToInt(double value, ToInteger toInteger) noexcept
    {
        if (std::isnan(value))
            return 0;
        if (value >= 2147483647.0)
            return std::numeric_limits<std::int32_t>::max();
        if (value <= -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(toInteger(value));
    }

} // namespace detail

// Nearest integer, ties to even; out-of-range values clamp to the int32 range, NaN gives 0.
inline std::int32_t RoundToInt(double value) noexcept
{
    return detail::ClampedToInt(value, [](double v) { return std::nearbyint(v); });
}

// Toward zero; out-of-range values clamp to the int32 range, NaN gives 0.
inline std::int32_t TruncToInt(double value) noexcept
{
    return detail::ClampedToInt(value, [](double v) { return std::trunc(v); });
}

// Applies a fixed-point gain with fractionBits fractional bits (8, 10, 12 or 15 by the node's
// scale): the product is formed in 64 bits, its low 32 bits kept and shifted arithmetically, so
// every node wraps and rounds the same way.
inline std::int32_t ApplyGain(std::int32_t sample, std::int32_t gain, int fractionBits) noexcept
{
    const auto low = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(sample) * static_cast<std::int64_t>(gain));
    return static_cast<std::int32_t>(low) >> fractionBits;
}

} // namespace nd
