/*
 * Project passes a world point through the optional auto-scale, then the view matrix, then
 * ScreenFromView. Unproject runs back from a control pixel through the inverse matrix and divides
 * by the auto-scale factors. Both use the origin set on the object.
 */
#include "visual/ViewProjection.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>

namespace nd {

namespace ViewProjectionHelpers {

    int ScreenCoordinate(double pixels, int origin) noexcept
    {
        // A NaN would survive the clamp, so it is sent to the origin instead.
        if (std::isnan(pixels))
            return origin;
        const double limit = kScreenCoordinateLimit;
        return RoundToInt(std::clamp(pixels, -limit, limit));
    }

} // namespace ViewProjectionHelpers

ScreenPoint ScreenFromView(const Vec3& v, int x0, int y0) noexcept
{
    // A quarter of z is added to both x and up. View point (0, 0, 4) lands 1 pixel right of and 1
    // pixel above the origin.
    const double depth = v.z / 4;
    // Screen y grows downward, so the up part is subtracted.
    return { ViewProjectionHelpers::ScreenCoordinate(x0 + depth + v.x, x0),
        ViewProjectionHelpers::ScreenCoordinate(y0 - (depth + v.y), y0) };
}

ScreenPoint ViewProjection::Project(const Vec3& p) noexcept
{
    Vec3 q = p;
    if (autoScaleOn_) {
        // Overlay points are scaled but not tracked.
        if (!overlay_)
            autoScale_.Track(p);
        q = autoScale_.Apply(p);
    }
    return ScreenFromView(q * matrix_, x0_, y0_);
}

Vec3 ViewProjection::Unproject(ScreenPoint controlPoint, int border) const noexcept
{
    // Undoes the origin and border and flips y. With view z = 0 the depth shear drops out.
    Vec3 p { double(controlPoint.x) - (double(x0_) + border),
        (double(y0_) + border) - double(controlPoint.y), 0.0 };
    if (const auto inverse = Inverse(matrix_))
        p = p * *inverse;
    const Vec3& factor = autoScale_.Factor();
    for (int i = 0; i < kAxisCount; ++i)
        p[i] = factor[i] != 0 ? p[i] / factor[i] : 0.0;
    return p;
}

} // namespace nd
