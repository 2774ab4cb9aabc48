/*
 * Checks the vertex generators for the 3D solids and the pie angles. Each generator takes a
 * centre, a turn and sizes, and returns world points in drawing order. The checks cover exact
 * coordinates, point counts and their upper limits, and how the pie maps a percent to a start
 * angle and a span.
 */
#include "visual/ViewSolids.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nd::ViewSolidsTest {

// The size is asserted first so that indexing the expected points stays in range.
void ExpectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        for (int i = 0; i < kAxisCount; ++i)
            EXPECT_NEAR(actual[k][i], expected[k][i], 1e-12) << "point " << k << " axis " << i;
}

// Each vertex turns about the centre first and is then stretched along the world axes.
TEST(ViewSolids, verticesTurnAboutTheCentreThenScaleAboutIt)
{
    // The scale is applied after the quarter turn, so the 2 stays on world x and the 4 on world y:
    // the rectangle spans x 9 to 11 and y -2 to 2.
    ExpectPoints(RectVertices({ 10, 0, 0 }, { 0, 0, 90 }, { 2, 4, 1 }),
        { { 9, -2, 0 }, { 9, 2, 0 }, { 11, 2, 0 }, { 11, -2, 0 } });
    // Sizes of 2 put the vertices one unit from the centre, at z 5.
    ExpectPoints(TriangleVertices({ 0, 0, 5 }, {}, { 2, 2, 2 }),
        { { -1, 1, 5 }, { 1, 0, 5 }, { -1, -1, 5 } });
    // A cube of size 2 centred at (1, 1, 1) spans 0 to 2 on each axis.
    const auto cube = CubeVertices({ 1, 1, 1 }, {}, { 2, 2, 2 });
    ExpectPoints(cube,
        { { 0, 2, 0 }, { 2, 2, 0 }, { 2, 0, 0 }, { 0, 0, 0 }, { 0, 0, 2 }, { 2, 0, 2 }, { 2, 2, 2 },
            { 0, 2, 2 } });
    // The extra edges join the front and back faces where the closed path does not.
    for (const auto& [a, b] : kCubeExtraEdges) {
        int differing = 0;
        for (int i = 0; i < kAxisCount; ++i)
            differing += cube[std::size_t(a)][i] != cube[std::size_t(b)][i];
        EXPECT_EQ(differing, 1) << a << "-" << b << " is a cube edge";
    }
}

TEST(ViewSolids, circlesTakeTwoPointsPerStepUpToTheLimit)
{
    struct CountCase {
        int steps;
        std::size_t points;
    };
    // Two points per step: 19 steps give 38, while 20 or more are held at 39. A negative count
    // also gives the limit, and 0 steps still gives 2 points.
    for (const auto& c : { CountCase { 4, 8 }, CountCase { 0, 2 }, CountCase { 19, 38 },
             CountCase { 20, 39 }, CountCase { 1000, 39 }, CountCase { -3, 39 } })
        EXPECT_EQ(CircleVertices({}, c.steps, {}, { 1, 1, 1 }).size(), c.points) << c.steps;

    // With 2 steps there are 4 points, starting on +x. The quarter turn about x moves the circle
    // into the xz plane, so the radius is 2 on x and 7 on z, and the y size 5 has nothing to
    // stretch.
    ExpectPoints(CircleVertices({ 1, 2, 3 }, 2, { 90, 0, 0 }, { 2, 5, 7 }),
        { { 3, 2, 3 }, { 1, 2, 10 }, { -1, 2, 3 }, { 1, 2, -4 } });
}

TEST(ViewSolids, aBallHasMeridiansFromPoleToPoleAndTheLastClosesIt)
{
    // 4 steps give 9 meridians of 5 points. The y radius 3 puts the poles at 10 - 3 and 10 + 3.
    const auto ball = BallMeridians({ 0, 10, 0 }, 4, { 2, 3, 4 });
    ASSERT_EQ(ball.size(), 9u);
    for (const auto& meridian : ball) {
        ASSERT_EQ(meridian.size(), 5u);
        EXPECT_NEAR(meridian.front().y, 7, 1e-12);
        EXPECT_NEAR(meridian.back().y, 13, 1e-12);
    }
    ExpectPoints(ball.back(), ball.front());
    // Meridian 2 of the 8 steps round is a quarter turn on, and its point 2 lies on the equator.
    EXPECT_NEAR(ball[2][2].z, 4, 1e-12) << "a quarter turn reaches the z radius";

    // Both the meridian count and the points per meridian are capped.
    const auto dense = BallMeridians({}, 1000, { 1, 1, 1 });
    EXPECT_EQ(dense.size(), std::size_t(kMaxMeridians));
    EXPECT_EQ(dense.front().size(), std::size_t(kMaxMeridianPoints));
}

TEST(ViewSolids, aPieFillsItsPercentClockwiseFromTwelve)
{
    struct PieCase {
        double percent;
        double start;
        double span;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& c : { PieCase { 25, 0, 90 }, PieCase { 50, -90, 180 },
             PieCase { 100, -270, 360 }, PieCase { 125, 0, 90 }, PieCase { 0, 0, 0 },
             PieCase { -10, 0, 0 }, PieCase { nan, 0, 0 } }) {
        // In each non-empty case start plus span is 90 and the span is the percent times 3.6; 125
        // gives the same as 25. Zero, negative and NaN percents give an empty pie at 0.
        const PieAngles pie = PieFromPercent(c.percent);
        EXPECT_DOUBLE_EQ(pie.startDegrees, c.start) << c.percent;
        EXPECT_DOUBLE_EQ(pie.spanDegrees, c.span) << c.percent;
    }
}

} // namespace nd::ViewSolidsTest
