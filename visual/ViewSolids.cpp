#include "visual/ViewSolids.h"

#include <cmath>
#include <numbers>

namespace nd {

namespace ViewSolids {

    constexpr double kPi = std::numbers::pi;

    // Angle step for a number of steps per half turn; a zero count takes a half turn at once.
    double StepAngle(int steps) noexcept { return steps == 0 ? kPi : kPi / steps; }

} // namespace ViewSolids

std::vector<Vec3> PlaceAbout(
    const Vec3& centre, std::vector<Vec3> unitOffsets, const Vec3& rotation, const Vec3& scale)
{
    const Matrix3 turn = RotationDegrees(rotation);
    for (Vec3& v : unitOffsets)
        v = centre + Hadamard(v * turn, scale);
    return unitOffsets;
}

std::vector<Vec3> RectVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale)
{
    return PlaceAbout(centre,
        { { -0.5, 0.5, 0 }, { 0.5, 0.5, 0 }, { 0.5, -0.5, 0 }, { -0.5, -0.5, 0 } }, rotation,
        scale);
}

std::vector<Vec3> TriangleVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale)
{
    return PlaceAbout(
        centre, { { -0.5, 0.5, 0 }, { 0.5, 0, 0 }, { -0.5, -0.5, 0 } }, rotation, scale);
}

std::vector<Vec3> CubeVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale)
{
    return PlaceAbout(centre,
        { { -0.5, 0.5, -0.5 }, { 0.5, 0.5, -0.5 }, { 0.5, -0.5, -0.5 }, { -0.5, -0.5, -0.5 },
            { -0.5, -0.5, 0.5 }, { 0.5, -0.5, 0.5 }, { 0.5, 0.5, 0.5 }, { -0.5, 0.5, 0.5 } },
        rotation, scale);
}

std::vector<Vec3> CircleVertices(
    const Vec3& centre, int steps, const Vec3& rotation, const Vec3& radii)
{
    const double c = ViewSolids::StepAngle(steps);
    std::vector<Vec3> unit;
    // Half a step short of the full turn, so rounding never adds a point on top of the first.
    for (int k = 0; k < kMaxCirclePoints; ++k) {
        const double t = k * c;
        if (!(t < 2 * ViewSolids::kPi - std::fabs(c) / 2))
            break;
        unit.push_back({ std::cos(t), std::sin(t), 0 });
    }
    return PlaceAbout(centre, std::move(unit), rotation, radii);
}

std::vector<std::vector<Vec3>> BallMeridians(const Vec3& centre, int steps, const Vec3& radii)
{
    using ViewSolids::kPi;
    const double c = ViewSolids::StepAngle(steps);
    const double margin = std::fabs(c) / 2;
    std::vector<std::vector<Vec3>> meridians;
    // Up to and including the full turn (the closing meridian), and up to and including the
    // north pole; the half-step margins keep rounding from adding or dropping one.
    for (int m = 0; m < kMaxMeridians; ++m) {
        const double phi = m * c;
        if (!(phi < 2 * kPi + margin))
            break;
        std::vector<Vec3> meridian;
        for (int k = 0; k < kMaxMeridianPoints; ++k) {
            const double theta = -kPi / 2 + k * c;
            if (!(theta < kPi / 2 + margin))
                break;
            meridian.push_back({ centre.x + radii.x * std::cos(theta) * std::cos(phi),
                centre.y + radii.y * std::sin(theta),
                centre.z + radii.z * std::cos(theta) * std::sin(phi) });
        }
        meridians.push_back(std::move(meridian));
    }
    return meridians;
}

PieAngles PieFromPercent(double percent) noexcept
{
    if (!(percent > 0) || !std::isfinite(percent))
        return {};
    // Clockwise from twelve o'clock = counter-clockwise from the end of the sector to twelve.
    double span = std::fmod(percent * 3.6, 360.0);
    if (span == 0)
        span = 360.0;
    return { 90.0 - span, span };
}

} // namespace nd
