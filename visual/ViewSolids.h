// ViewSolids: the world-space outlines of the 3D views' solids (rectangle, triangle, cube,
// circle, ball) and the angles of a percentage pie. The view projects and draws what these give.
// Thread: any; allocates the point lists.
#pragma once

#include "visual/ViewMatrix.h"

#include <array>
#include <utility>
#include <vector>

namespace nd {

// Points on a circle, and on one meridian of a ball; meridians of a ball.
inline constexpr int kMaxCirclePoints = 39;
inline constexpr int kMaxMeridianPoints = 40;
inline constexpr int kMaxMeridians = 80;

// Unit vertices around a centre, turned about it by rotation (degrees, x then y then z) and
// then scaled about it per axis.
std::vector<Vec3> PlaceAbout(
    const Vec3& centre, std::vector<Vec3> unitOffsets, const Vec3& rotation, const Vec3& scale);

std::vector<Vec3> RectVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale);
std::vector<Vec3> TriangleVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale);
// The eight corners in drawing order: a closed path through all of them plus kCubeExtraEdges.
std::vector<Vec3> CubeVertices(const Vec3& centre, const Vec3& rotation, const Vec3& scale);
inline constexpr std::array<std::pair<int, int>, 4> kCubeExtraEdges { { { 4, 7 }, { 0, 3 },
    { 1, 6 }, { 2, 5 } } };

// A circle of 2 x steps points (steps per half turn; 0 gives two points), in the x-y plane of
// the turned and scaled frame; radii scale it per axis.
std::vector<Vec3> CircleVertices(
    const Vec3& centre, int steps, const Vec3& rotation, const Vec3& radii);

// Meridians from pole to pole, the last one closing the ball where the first began.
std::vector<std::vector<Vec3>> BallMeridians(const Vec3& centre, int steps, const Vec3& radii);

// A pie of percent per cent of a disc, filled clockwise from twelve o'clock, in the angles Qt
// draws pies with: degrees counter-clockwise from three o'clock. A full turn or more of
// percent draws the whole disc.
struct PieAngles {
    double startDegrees = 0.0;
    double spanDegrees = 0.0;
};
PieAngles PieFromPercent(double percent) noexcept;

} // namespace nd
