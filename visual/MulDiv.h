// MulDiv: integer scaling a * b / c, the way the controls scale colours, sizes and positions.
// Thread: any; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <limits>

namespace nd {

// a * b / c rounded to the nearest integer, halves away from zero. The product is formed in 64
// bits, so no pair of 32-bit factors overflows; a quotient beyond the 32-bit range is clamped to
// it, and a divisor of 0 gives 0 rather than a fault.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) noexcept
{
    if (c == 0)
        return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Magnitudes fit: |a * b| <= 2^62 and |c| <= 2^31, so adding half the divisor cannot wrap.
    const std::uint64_t magnitude = product < 0 ? 0 - static_cast<std::uint64_t>(product)
                                                : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = c < 0
        ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(c))
        : static_cast<std::uint64_t>(c);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;
    if (negative)
        return quotient >= kMaxNegative ? std::numeric_limits<std::int32_t>::min()
                                        : -static_cast<std::int32_t>(quotient);
    return quotient >= kMaxPositive ? std::numeric_limits<std::int32_t>::max()
                                    : static_cast<std::int32_t>(quotient);
}

} // namespace nd
