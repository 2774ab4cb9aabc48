#include "visual/ViewAutoScale.h"

#include <gtest/gtest.h>

#include <array>

namespace nd::ViewAutoScaleTest {

// One axis of content at a given size per paint; factors as a 3D view of base scale 1 and an
// extent of 100 pixels per axis would fit them.
struct Painter {
    ViewAutoScale scale;
    std::array<int, 3> hold { 0, 0, 0 };

    // Draws content reaching `size` on x, then updates; returns the factor this paint used.
    double Paint(double size)
    {
        const double used = scale.Factor().x;
        scale.Track({ size, 0, 0 });
        scale.Update(hold, { 1, 1, 1 }, { 100, 100, 100 });
        return used;
    }
};

// After the last paint that reached the maximum, that maximum still sets the factor for the hold
// time plus three paints; the paint after those fits the content drawn since.
TEST(ViewAutoScale, aMaximumNoLongerReachedHoldsForTheHoldTimePlusThreePaints)
{
    for (const int hold : { 200, 5, 1 }) {
        Painter painter;
        painter.hold = { hold, hold, hold };
        painter.Paint(10); // fits 100 / 10
        int paintsAtTheOldScale = 0;
        while (painter.Paint(4) == 10.0 && paintsAtTheOldScale < 1000)
            ++paintsAtTheOldScale;
        EXPECT_EQ(paintsAtTheOldScale, hold + 3) << hold;
        EXPECT_EQ(painter.Paint(4), 25.0) << "then fitted to the current content";
        EXPECT_EQ(painter.Paint(4), 25.0) << "content reaching its maximum keeps the scale";
    }
}

TEST(ViewAutoScale, holdZeroNeverForgetsSoTheScaleOnlyGrows)
{
    Painter painter;
    painter.Paint(10);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(painter.Paint(1), 10.0) << "paint " << i;
    EXPECT_EQ(painter.scale.Hold(0), 0);
    painter.Paint(50);
    EXPECT_EQ(painter.Paint(1), 2.0) << "larger content widens the range at once";
}

TEST(ViewAutoScale, contentThatKeepsReachingItsMaximumKeepsTheScale)
{
    Painter painter;
    painter.hold = { 3, 3, 3 };
    painter.Paint(20);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(painter.Paint(20), 5.0) << "paint " << i;
}

struct FactorCase {
    const char* what;
    std::array<int, 3> hold;
    Vec3 baseScale;
    Vec3 extents;
    Vec3 tracked;
    Vec3 expected;
};

TEST(ViewAutoScale, theFactorFitsTheExtentOrFallsBackToOne)
{
    const FactorCase cases[] = {
        { "fitted per axis", { 0, 0, 0 }, { 15, 10, 5 }, { 300, 100, 400 }, { 2, 5, 4 },
            { 10, 2, 20 } },
        { "negative hold: not scaled", { -1, 0, -5 }, { 1, 1, 1 }, { 100, 100, 100 }, { 2, 5, 4 },
            { 1, 20, 1 } },
        { "no content", { 0, 0, 0 }, { 1, 1, 1 }, { 100, 100, 100 }, { 0, 0, 0 }, { 1, 1, 1 } },
        { "zero base scale and empty extent", { 0, 0, 0 }, { 0, 1, 1 }, { 100, 0, 100 },
            { 2, 5, 1e-320 }, { 1, 1, 1 } },
    };
    for (const auto& c : cases) {
        ViewAutoScale scale;
        scale.Track(c.tracked);
        scale.Update(c.hold, c.baseScale, c.extents);
        EXPECT_EQ(scale.Factor(), c.expected) << c.what;
    }
}

TEST(ViewAutoScale, magnitudesCountAndForgettingClearsTheMaxima)
{
    ViewAutoScale scale;
    scale.Track({ -8, 3, -1 });
    scale.Track({ 2, -6, 0.5 });
    EXPECT_EQ(scale.Maximum(), (Vec3 { 8, 6, 1 }));
    scale.ForgetMaxima();
    EXPECT_EQ(scale.Maximum(), (Vec3 {}));
}

} // namespace nd::ViewAutoScaleTest
