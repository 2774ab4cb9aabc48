// ViewOrigin: where a view's zero point sits inside its border. The origin is given in percent of
// the inner size: a home position plus a scroll offset.
// Thread: any; pure arithmetic.
#pragma once

#include <cstdint>

namespace nd {

// A stored view may carry any finite offset; the origin is held this far outside the panel at
// most, so the drawing coordinates derived from it never overflow.
inline constexpr std::int32_t kMaxOriginPixels = 100000;

// The drawable extent inside the border: at least 1, so nothing divides by zero.
std::int32_t InnerExtent(std::int32_t size, std::int32_t border);

// Round((offsetPercent + homePercent) / 100 * (size - 2 * border)), held to +-kMaxOriginPixels.
std::int32_t OriginPixel(
    double offsetPercent, double homePercent, std::int32_t size, std::int32_t border);

} // namespace nd
