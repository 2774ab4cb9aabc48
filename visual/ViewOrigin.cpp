/*
 * Turns a view's percentage origin into pixels. The sizes are widened to 64 bits before the border
 * is doubled, so no int32 arithmetic overflows.
 */
#include "visual/ViewOrigin.h"

#include "engine/Numbers.h"

#include <algorithm>

namespace nd {

std::int32_t InnerExtent(std::int32_t size, std::int32_t border)
{
    return static_cast<std::int32_t>(
        std::max<std::int64_t>(1, std::int64_t { size } - 2 * std::int64_t { border }));
}

std::int32_t OriginPixel(
    double offsetPercent, double homePercent, std::int32_t size, std::int32_t border)
{
    // Unlike InnerExtent, this span is not held at 1 and may be zero or negative.
    const double span = static_cast<double>(std::int64_t { size } - 2 * std::int64_t { border });
    const double pixel = (offsetPercent / 100.0 + homePercent / 100.0) * span;
    return std::clamp(RoundToInt(pixel), -kMaxOriginPixels, kMaxOriginPixels);
}

} // namespace nd
