// ViewMouseTools: what a drag does to a 3D view with each of the three tools (rotate, zoom,
// scroll), the tool cycle of the right button and the cursor number of each tool.
// Thread: any; no allocation.
#pragma once

#include "visual/ViewMatrix.h"

namespace nd {

enum class ViewTool { Rotate, Zoom, Scroll };

// Cursor numbers the tools show (rotate, zoom, scroll).
inline constexpr int kCursorRotate = 100;
inline constexpr int kCursorZoom = 101;
inline constexpr int kCursorScroll = 102;

// rotate -> zoom -> scroll -> rotate.
ViewTool NextTool(ViewTool tool) noexcept;
int CursorNumber(ViewTool tool) noexcept;

// A drag by (dx, dy) = last position - new position, in pixels.
// Rotation in degrees: half a degree per pixel, vertical moves about x, horizontal about y.
Vec3 RotatedByDrag(const Vec3& rotate, int dx, int dy) noexcept;
// The zoom of all three axes grows by (dx + dy) per cent, each then kept within [min, max].
Vec3 ZoomedByDrag(const Vec3& zoom, int dx, int dy, double zoomMin, double zoomMax) noexcept;
// The scroll offset in per cent of the inner size: one per pixel, following the mouse.
struct ScrollOffset {
    double x = 0.0;
    double y = 0.0;
};
ScrollOffset ScrolledByDrag(ScrollOffset offset, int dx, int dy) noexcept;

} // namespace nd
