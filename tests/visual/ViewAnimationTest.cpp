/*
 * Checks the view's idle animation and its mouse tools. ViewAnimation turns a Matrix3 by its
 * angles about X then Y each step, and every period draws a new direction through a supplied
 * random function. The mouse-tool helpers cycle the tools and their cursor numbers and map drag
 * distances to rotation, scrolling and zoom, with zoom kept between given limits.
 */
#include "visual/ViewAnimation.h"
#include "visual/ViewMouseTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace nd::ViewAnimationTest {

// Hands out scripted draws and counts them.
struct ScriptedRandom {
    std::vector<int> draws;
    int calls = 0;
    ViewAnimation::RandomInt Function()
    {
        // Draws cycle through the scripted list, and every request must ask for
        // kAnimationDirectionChoices choices.
        return [this](std::int32_t n) {
            EXPECT_EQ(n, kAnimationDirectionChoices);
            const int d = draws[std::size_t(calls) % draws.size()];
            ++calls;
            return d;
        };
    }
};

struct DirectionCase {
    int draw;
    double ax;
    double ay;
};

TEST(ViewAnimation, eachDrawSetsOneOfEightDirectionsAndTheLastKeepsTheOld)
{
    const double s = 1.5;
    // The first draw is always 3, which sets (0, -s); two periods later the case's draw has also
    // been applied, and draw 7 changes nothing, so 3's direction remains.
    const DirectionCase cases[] = {
        { 0, s, 0 }, { 1, s, s }, { 2, 0, s }, { 3, 0, -s }, { 4, -s, 0 }, { 5, -s, -s },
        { 6, -s, s }, { 7, 0, -s }, // kept from the draw before (3)
    };
    for (const auto& c : cases) {
        ViewAnimation animation(s);
        EXPECT_EQ(animation.AngleX(), s) << "starts turning about both axes";
        EXPECT_EQ(animation.AngleY(), s);
        ScriptedRandom random { { 3, c.draw } };
        const auto draw = random.Function();
        Matrix3 m;
        for (int i = 0; i < 2 * kAnimationTicksPerDirection; ++i)
            animation.Step(m, draw);
        EXPECT_EQ(animation.AngleX(), c.ax) << c.draw;
        EXPECT_EQ(animation.AngleY(), c.ay) << c.draw;
    }
}

TEST(ViewAnimation, aNewDirectionIsDrawnEvery51Ticks)
{
    ViewAnimation animation;
    ScriptedRandom random { { 7 } };
    const auto draw = random.Function();
    Matrix3 m;
    for (int tick = 1; tick <= 10 * kAnimationTicksPerDirection; ++tick) {
        animation.Step(m, draw);
        // tick / 51 in integer division means one draw at each 51st tick and none between.
        ASSERT_EQ(random.calls, tick / 51) << "tick " << tick;
    }
    // After a whole number of periods the tick counter is back at 0.
    EXPECT_EQ(animation.Ticks(), 0);
}

TEST(ViewAnimation, aTickTurnsTheMatrixAboutXThenY)
{
    ViewAnimation animation(2.0);
    const Matrix3 start = DiagonalMatrix({ 15, 15, 15 });
    Matrix3 m = start;
    // A single step is shorter than a period, so no draw happens and a null random function is
    // never called.
    animation.Step(m, nullptr);
    const Matrix3 expected = start * RotationXDegrees(2) * RotationYDegrees(2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(m.m[i][j], expected.m[i][j]);

    animation.SetSpeed(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(animation.Speed(), 2.0) << "no number: refused";
    // Speed 0 is accepted, unlike NaN, and leaves the matrix unchanged.
    animation.SetSpeed(0);
    const Matrix3 before = m;
    animation.Step(m, nullptr);
    EXPECT_EQ(m, before) << "speed 0 stands still";
}

TEST(ViewMouseTools, theRightButtonCyclesTheToolsAndTheirCursors)
{
    ViewTool tool = ViewTool::Rotate;
    std::vector<int> cursors;
    for (int i = 0; i < 4; ++i) {
        tool = NextTool(tool);
        cursors.push_back(CursorNumber(tool));
    }
    // From Rotate the cursors run 101, 102, 100 and back to 101, so there are three tools in a
    // cycle.
    EXPECT_EQ(cursors, (std::vector<int> { 101, 102, 100, 101 }));
}

TEST(ViewMouseTools, dragsRotateHalfADegreePerPixelAndScrollOnePerCent)
{
    // X turns by dy / 2 and Y by dx / 2: 10 - 3 = 7 and 20 + 2 = 22. Scrolling subtracts the drag:
    // 5 - 3 = 2 and -5 + 2 = -3.
    EXPECT_EQ(RotatedByDrag({ 10, 20, 30 }, 4, -6), (Vec3 { 7, 22, 30 }));
    const ScrollOffset scrolled = ScrolledByDrag({ 5, -5 }, 3, -2);
    EXPECT_EQ(scrolled.x, 2);
    EXPECT_EQ(scrolled.y, -3);
}

TEST(ViewMouseTools, zoomGrowsByTheDragAndEachAxisStaysWithinItsLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct ZoomCase {
        Vec3 zoom;
        int dx, dy;
        Vec3 expected;
    };
    // Every axis is multiplied by 1 + (dx + dy) / 100 and clamped to 0.01 to 60: for the first
    // case 1.5 x 50 = 75 becomes 60 and 0.0015 becomes 0.01. In the last case, -300 gives a factor
    // of -2 and lands on 0.01, as NaN does.
    const ZoomCase cases[] = {
        { { 1, 50, 0.001 }, 30, 20, { 1.5, 60, 0.01 } }, { { 2, 2, 2 }, -10, 0, { 1.8, 1.8, 1.8 } },
        { { 2, 2, 2 }, 0, 10, { 2.2, 2.2, 2.2 } },
        { { 2, nan, 2 }, -300, 0, { 0.01, 0.01, 0.01 } }, // past the centre, or no number
    };
    for (const auto& c : cases) {
        const Vec3 z = ZoomedByDrag(c.zoom, c.dx, c.dy, 0.01, 60);
        for (int i = 0; i < kAxisCount; ++i)
            EXPECT_NEAR(z[i], c.expected[i], 1e-12) << c.dx << " " << c.dy << " axis " << i;
    }
}

} // namespace nd::ViewAnimationTest
