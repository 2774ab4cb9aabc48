// ViewAutoScale: the 3D views' automatic scale per axis. Content points feed a tracked maximum;
// after each paint the factor is fitted to that maximum and the maximum is held for a number of
// paints before it is forgotten and measured afresh.
// Thread: GUI; no allocation.
#pragma once

#include "visual/ViewMatrix.h"

#include <array>

namespace nd {

class ViewAutoScale {
public:
    // A content point: each axis whose magnitude reaches the tracked maximum raises it.
    void Track(const Vec3& p) noexcept;
    // The point scaled by the current factors.
    Vec3 Apply(const Vec3& p) const noexcept { return Hadamard(p, factor_); }

    // After a paint. holdPaints: per axis the hold time in paints (negative: the axis is not
    // auto-scaled); baseScale: the view's base scale; extents: the room in pixels the fitted
    // maximum may take per axis.
    void Update(
        const std::array<int, 3>& holdPaints, const Vec3& baseScale, const Vec3& extents) noexcept;

    const Vec3& Factor() const noexcept { return factor_; }
    const Vec3& Maximum() const noexcept { return maximum_; }
    int Hold(int axis) const noexcept { return hold_[axis]; }

    // Subclasses that know their data's range set the maximum directly.
    void SetMaximum(const Vec3& maximum) noexcept { maximum_ = maximum; }
    void ForgetMaxima() noexcept { maximum_ = {}; }

private:
    Vec3 factor_ { 1, 1, 1 };
    Vec3 maximum_ {};
    std::array<bool, 3> grown_ {};
    std::array<int, 3> hold_ {};
};

} // namespace nd
