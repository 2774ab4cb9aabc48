#include "visual/TrackFieldGeometry.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nd {

namespace TrackFieldGeometry {

    constexpr int kPositionSpan = kFieldMax - kFieldMin;

    // Position of one coordinate along an axis of the given extent, measured from its origin.
    int AxisPosition(double fromOrigin, int extent)
    {
        if (extent <= 0)
            return kFieldMin;
        const int p = RoundToInt(fromOrigin * kPositionSpan / extent) + kFieldMin;
        return std::clamp(p, kFieldMin, kFieldMax);
    }

    int AxisPixel(int extent, int position)
    {
        // 64 bits: a wide field times the position span stays exact.
        return static_cast<int>(
            static_cast<std::int64_t>(extent) * (position - kFieldMin) / kPositionSpan);
    }

} // namespace TrackFieldGeometry

FieldRect UsableRect(int width, int height, bool bevelOn)
{
    const int inset = bevelOn ? 1 : 0;
    FieldRect r { inset, inset, width - inset, height - inset };
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

FieldPosition ClampPosition(FieldPosition p)
{
    return { std::clamp(p.x, kFieldMin, kFieldMax), std::clamp(p.y, kFieldMin, kFieldMax) };
}

FieldPixel PixelOfPosition(const FieldRect& r, FieldPosition p)
{
    using namespace TrackFieldGeometry;
    p = ClampPosition(p);
    return { r.left + AxisPixel(r.right - r.left, p.x),
        r.bottom - AxisPixel(r.bottom - r.top, p.y) };
}

FieldPosition PositionOfPixel(const FieldRect& r, double px, double py)
{
    using namespace TrackFieldGeometry;
    return { AxisPosition(px - r.left, r.right - r.left),
        AxisPosition(r.bottom - py, r.bottom - r.top) };
}

int ThumbSizeInBowl(int thumbWidth, double bowlDepth, int width, int height, double tx, double ty)
{
    if (!(bowlDepth > 0))
        return thumbWidth;
    // Distance from the centre in half sides: 0 at the centre, 1 on the middle of an edge.
    const auto fromCentre = [](int extent, double t) {
        const int half = extent / 2;
        return half > 0 ? (half - t) / half : 0.0;
    };
    const double dx = fromCentre(width, tx);
    const double dy = fromCentre(height, ty);
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::max(4, RoundToInt((1.0 - bowlDepth + d) * thumbWidth));
}

} // namespace nd
