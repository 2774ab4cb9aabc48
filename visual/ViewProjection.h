// ViewProjection: world points of a 3D view to pixels of its inner area and back. The depth axis
// runs diagonally up and to the right at a quarter of its length; content points feed the
// auto-scale unless overlays (axes, marks) are being drawn.
// Thread: GUI; no allocation.
#pragma once

#include "visual/ViewAutoScale.h"
#include "visual/ViewMatrix.h"

namespace nd {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Projected coordinates pile up here instead of overflowing the painter.
inline constexpr int kScreenCoordinateLimit = 5000;

// A view-space point to pixels around the origin (x0, y0): rounded to nearest (ties to even),
// clamped to the limit; a coordinate that is not a number sits on the origin.
ScreenPoint ScreenFromView(const Vec3& v, int x0, int y0) noexcept;

class ViewProjection {
public:
    const Matrix3& Matrix() const noexcept { return matrix_; }
    void SetMatrix(const Matrix3& m) noexcept { matrix_ = m; }

    // The origin in pixels of the inner area.
    void SetOrigin(int x0, int y0) noexcept
    {
        x0_ = x0;
        y0_ = y0;
    }
    int X0() const noexcept { return x0_; }
    int Y0() const noexcept { return y0_; }

    bool AutoScaleOn() const noexcept { return autoScaleOn_; }
    void SetAutoScaleOn(bool on) noexcept { autoScaleOn_ = on; }
    ViewAutoScale& AutoScale() noexcept { return autoScale_; }
    const ViewAutoScale& AutoScale() const noexcept { return autoScale_; }

    // While set, projected points do not feed the auto-scale (they are still scaled by it).
    bool Overlay() const noexcept { return overlay_; }
    void SetOverlay(bool overlay) noexcept { overlay_ = overlay; }

    ScreenPoint Project(const Vec3& p) noexcept;

    // The world point with view depth 0 under a point of the control (inner area offset by the
    // border), divided by the auto-scale factors. A singular matrix leaves the point as it is.
    Vec3 Unproject(ScreenPoint controlPoint, int border) const noexcept;

private:
    Matrix3 matrix_;
    ViewAutoScale autoScale_;
    int x0_ = 0;
    int y0_ = 0;
    bool autoScaleOn_ = false;
    bool overlay_ = false;
};

} // namespace nd
