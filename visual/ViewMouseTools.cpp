/*
 * Pure functions of a 3D view's mouse tools: the right-button tool cycle, each tool's cursor
 * number, and what a drag does to rotation, zoom or scroll. Callers pass the drag as last position
 * minus new position.
 */
#include "visual/ViewMouseTools.h"

namespace nd {

ViewTool NextTool(ViewTool tool) noexcept
{
    switch (tool) {
    case ViewTool::Rotate:
        return ViewTool::Zoom;
    case ViewTool::Zoom:
        return ViewTool::Scroll;
    case ViewTool::Scroll:
        // Breaking out lets Scroll, and any value outside the enum, fall through to Rotate.
        break;
    }
    return ViewTool::Rotate;
}

int CursorNumber(ViewTool tool) noexcept
{
    switch (tool) {
    case ViewTool::Zoom:
        return kCursorZoom;
    case ViewTool::Scroll:
        return kCursorScroll;
    case ViewTool::Rotate:
        // Rotate, and any unlisted value, gets the rotate cursor.
        break;
    }
    return kCursorRotate;
}

Vec3 RotatedByDrag(const Vec3& rotate, int dx, int dy) noexcept
{
    // A 10 pixel vertical drag adds 5 degrees about x; z is never changed.
    return rotate + Vec3 { dy / 2.0, dx / 2.0, 0.0 };
}

namespace ViewMouseTools {

    // NaN (a zoom loaded from a sheet) lands on the lower bound, like any too small value.
    double ZoomWithin(double zoom, double zoomMin, double zoomMax) noexcept
    {
        // Written as a negated >= so that NaN, whose comparisons are all false, takes the lower
        // bound.
        if (!(zoom >= zoomMin))
            return zoomMin;
        return zoom > zoomMax ? zoomMax : zoom;
    }

} // namespace ViewMouseTools

Vec3 ZoomedByDrag(const Vec3& zoom, int dx, int dy, double zoomMin, double zoomMax) noexcept
{
    // The factor is 1 + (dx + dy) / 100; dx = 10 and dy = 5 give 1.15. A drag below -100 makes it
    // negative, and the result then clamps to zoomMin.
    const double e = dy / 100.0 + 1.0 + dx / 100.0;
    Vec3 r;
    for (int i = 0; i < kAxisCount; ++i)
        r[i] = ViewMouseTools::ZoomWithin(zoom[i] * e, zoomMin, zoomMax);
    return r;
}

ScrollOffset ScrolledByDrag(ScrollOffset offset, int dx, int dy) noexcept
{
    return { offset.x - dx, offset.y - dy };
}

} // namespace nd
