/*
 * Checks how view points and world points become integer screen points. ScreenFromView adds a
 * quarter of the depth to x and y, rounds ties to even and clamps the result. ViewProjection
 * combines the view matrix, the origin, the auto-scale factors and overlay mode. Project feeds the
 * auto-scale maxima unless it is in overlay mode or the auto scale is off, and Update turns those
 * maxima into factors that later projections use. Unproject maps a control pixel back to the point
 * at depth zero.
 */
#include "visual/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace nd::ViewProjectionTest {

// Non-finite values fed to every stage to check that none of them escapes into a screen point.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ScreenCase {
    Vec3 view;
    ScreenPoint expected;
};

// A view as built by default: base scale 15 on every axis, origin (50, 60).
ViewProjection DefaultView()
{
    ViewProjection view;
    // Unit zoom, base 15 and no turns: one world unit is 15 pixels.
    view.SetMatrix(BuildViewMatrix({ 1, 1, 1 }, { 15, 15, 15 }, {}, {}));
    view.SetOrigin(50, 60);
    return view;
}

TEST(ViewProjection, viewPointsRoundTiesToEvenTakeAQuarterOfTheDepthAndClamp)
{
    // Worked with origin (10, 20): 10 + 2.5 = 12.5 rounds to 12 and 13.5 to 14, while y is 20 -
    // 1.5 = 18.5, which rounds to 18. Depth 4 adds 1 to x and takes 1 from y. In the last case x
    // is inf - inf, which is NaN and falls back to the origin, while y is 20 + inf, which clamps
    // to 5000.
    const ScreenCase cases[] = {
        { { 2.5, 0, 0 }, { 12, 20 } }, { { 3.5, 0, 0 }, { 14, 20 } },
        { { -2.5, -0.5, 0 }, { 8, 20 } }, { { 0, 1.5, 0 }, { 10, 18 } },
        { { 0, 0, 4 }, { 11, 19 } }, // depth runs up and to the right
        { { 0, 0, -8 }, { 8, 22 } }, { { 1e9, -1e9, 0 }, { 5000, 5000 } },
        { { -kInf, kInf, 0 }, { -5000, -5000 } },
        { { kNaN, 0, 0 }, { 10, 20 } }, // no number: on the origin
        { { 0, 0, kNaN }, { 10, 20 } }, { { kInf, 0, -kInf }, { 10, 5000 } }, // x: inf - inf
    };
    for (const auto& c : cases) {
        // The two numbers after the view point are the screen origin.
        const ScreenPoint s = ScreenFromView(c.view, 10, 20);
        EXPECT_EQ(s.x, c.expected.x) << c.view.x << " " << c.view.y << " " << c.view.z;
        EXPECT_EQ(s.y, c.expected.y) << c.view.x << " " << c.view.y << " " << c.view.z;
    }
}

TEST(ViewProjection, worldAxesLandRightUpAndDiagonallyFromTheOrigin)
{
    ViewProjection view = DefaultView();
    // Worked: x 1 unit is 15 pixels right; y 2 units is 30 pixels up, so 60 - 30 = 30; z 4 units
    // is view depth 60, and a quarter of that is 15 right and 15 up.
    EXPECT_EQ(view.Project({ 1, 0, 0 }), (ScreenPoint { 65, 60 }));
    EXPECT_EQ(view.Project({ 0, 2, 0 }), (ScreenPoint { 50, 30 }));
    EXPECT_EQ(view.Project({ 0, 0, 4 }), (ScreenPoint { 65, 45 }));
    // NaN times the zero entries of the matrix is still NaN, so every view axis becomes NaN and
    // the point lands on the origin.
    EXPECT_EQ(view.Project({ kNaN, 1, 1 }), (ScreenPoint { 50, 60 }))
        << "NaN spreads to every axis";
}

// Nothing a sheet or a message can put into a view makes a screen point leave the clamp range.
TEST(ViewProjection, nonFiniteSettingsGiveScreenPointsInsideTheLimits)
{
    // 1e308 overflows once scaled by 15; 0 gives zero scales and a singular matrix.
    const double odd[] = { kNaN, kInf, -kInf, 1e308, 0 };
    for (const double v : odd) {
        ViewProjection view;
        // The odd value reaches the zoom, the base scale and both turns at once.
        view.SetMatrix(BuildViewMatrix({ v, 1, 1 }, { 15, v, 15 }, { v, 0, 0 }, { 0, 0, v }));
        view.SetAutoScaleOn(true);
        view.AutoScale().Track({ v, v, v });
        // A tracked maximum, a scale and a target that are all non-finite must still leave finite
        // factors.
        view.AutoScale().Update({ 0, 0, 0 }, { v, 15, 15 }, { 100, v, 400 });
        for (const Vec3& p : { Vec3 { 1, 2, 3 }, Vec3 { v, v, v }, Vec3 { 0, 0, 0 } }) {
            const ScreenPoint s = view.Project(p);
            EXPECT_LE(std::abs(s.x), kScreenCoordinateLimit);
            EXPECT_LE(std::abs(s.y), kScreenCoordinateLimit);
        }
        for (int i = 0; i < kAxisCount; ++i)
            EXPECT_TRUE(std::isfinite(view.AutoScale().Factor()[i]));
    }
}

// Each pixel is within half a pixel of the exact point, and each axis has at least 15 pixels per
// unit, so the error is at most about 0.707 / 15 = 0.047 units, under 0.05.
TEST(ViewProjection, unprojectFindsTheDepthZeroPointUnderAPixelOfTheControl)
{
    ViewProjection view;
    view.SetMatrix(BuildViewMatrix({ 2, 1, 1 }, { 15, 15, 15 }, {}, { 0, 0, 30 }));
    view.SetOrigin(40, 70);
    const int border = 10;
    for (const Vec3& p : { Vec3 { 1, 0, 0 }, Vec3 { -2, 3, 0 }, Vec3 { 0.5, -4, 0 } }) {
        const ScreenPoint s = view.Project(p);
        // Unproject takes control pixels, so the border is added to the inner coordinates that
        // Project returns.
        const Vec3 back = view.Unproject({ s.x + border, s.y + border }, border);
        EXPECT_NEAR(back.x, p.x, 0.05);
        EXPECT_NEAR(back.y, p.y, 0.05);
        EXPECT_NEAR(back.z, 0, 1e-12);
    }
}

TEST(ViewProjection, unprojectDividesByTheAutoScaleAndLeavesThePointForASingularMatrix)
{
    ViewProjection view;
    view.SetMatrix(DiagonalMatrix({ 10, 10, 10 }));
    view.SetOrigin(0, 0);
    view.SetAutoScaleOn(true);
    view.AutoScale().Track({ 5, 5, 5 });
    // Each factor is the target divided by the maximum times the scale: 100 / (5 * 10) = 2, 200 /
    // 50 = 4, 50 / 50 = 1.
    view.AutoScale().Update({ 0, 0, 0 }, { 10, 10, 10 }, { 100, 200, 50 }); // factors 2, 4, 1
    // Worked: 40 / (10 * 2) = 2 on x, and 80 pixels up is 80 / (10 * 4) = 2 on y.
    const Vec3 p = view.Unproject({ 40, -80 }, 0);
    EXPECT_DOUBLE_EQ(p.x, 2);
    EXPECT_DOUBLE_EQ(p.y, 2);

    // The zero y entry makes the matrix singular, so Inverse has no value.
    view.SetMatrix(DiagonalMatrix({ 10, 0, 10 }));
    const Vec3 q = view.Unproject({ 40, -80 }, 0);
    // Worked: 40 / 2 = 20 on x and 80 / 4 = 20 on y.
    EXPECT_DOUBLE_EQ(q.x, 20) << "the screen offset itself, divided by the factor";
    EXPECT_DOUBLE_EQ(q.y, 20);
}

// Axes and marks drawn in overlay mode are scaled like the content but never widen its range.
TEST(ViewProjection, onlyContentOutsideOverlaysFeedsTheAutoScale)
{
    ViewProjection view = DefaultView();
    view.SetAutoScaleOn(true);
    view.SetOverlay(true);
    // Overlay mode projects the point but tracks no maximum.
    view.Project({ 100, 0, 0 });
    EXPECT_EQ(view.AutoScale().Maximum().x, 0);
    view.SetOverlay(false);
    view.Project({ -7, 2, 0 });
    // Maxima are kept as magnitudes per axis, so -7 tracks as 7.
    EXPECT_EQ(view.AutoScale().Maximum(), (Vec3 { 7, 2, 0 }));

    // Worked: 210 / (7 * 15) = 2 and 60 / (2 * 15) = 2; z has a zero target and a zero maximum and
    // stays at 1.
    view.AutoScale().Update({ 0, 0, 0 }, { 15, 15, 15 }, { 210, 60, 0 }); // factors 2, 2, 1
    view.SetOverlay(true);
    // Overlay points still take the factor: 15 * 2 = 30 pixels right of 50.
    EXPECT_EQ(view.Project({ 1, 0, 0 }), (ScreenPoint { 80, 60 }));

    view.SetAutoScaleOn(false);
    view.SetOverlay(false);
    view.Project({ 1000, 0, 0 });
    EXPECT_EQ(view.AutoScale().Maximum().x, 7) << "off: nothing tracked";
    EXPECT_EQ(view.Project({ 1, 0, 0 }), (ScreenPoint { 65, 60 })) << "off: no factor";
}

} // namespace nd::ViewProjectionTest
