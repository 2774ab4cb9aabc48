/*
 * Checks the motion of a thrown or held thumb in a 157 by 124 field: MomentumFactor turns a speed
 * setting into a per-tick velocity factor, and StepMotion advances a ThumbMotion by one tick
 * inside a FieldRect. StepMotion reports whether the thumb moved. Held, it only measures the last
 * move as velocity; let go, it applies velocity, damping, bounces off the edges and the bowl's
 * pull toward the centre.
 */
#include "visual/TrackFieldMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nd::TrackFieldMotionTest {

const FieldRect kManualField = UsableRect(157, 124, true); // 1 ... 156 by 1 ... 123

MotionSettings Settings(double speed, double bowl = 0.0)
{
    // MotionSettings is built as momentum factor, bowl depth, then the same field width and height
    // as kManualField.
    return { MomentumFactor(speed), bowl, 157, 124 };
}

// A thumb in the middle, let go with a velocity.
ThumbMotion Thrown(double vx, double vy)
{
    ThumbMotion m;
    // 78 by 62 is the middle of 157 by 124 in whole pixels.
    m.PlaceAt(78, 62);
    m.vx = vx;
    m.vy = vy;
    return m;
}

TEST(TrackFieldMotion, theMomentumFactorFollowsTheSpeedLogarithmically)
{
    struct Case {
        double speed, factor;
    };
    // The factors match log10(1 + 10 x speed): 0.9 gives log10(10) = 1, 1.1 gives log10(12), 0.2
    // gives log10(3); 0, negative and NaN speeds give 0.
    const Case cases[] = {
        { 0.0, 0.0 },
        { 0.9, 1.0 },
        { 1.1, 1.0791812 },
        { 0.2, 0.4771213 },
        { -1.0, 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MomentumFactor(c.speed), c.factor, 1e-6) << c.speed;
}

// The edges are 155 pixels apart, not a multiple of the throw: an edge that cut the step short
// must not cost speed.
TEST(TrackFieldMotion, withAFactorOfOneAThrownThumbBouncesBetweenTheEdgesWithoutSlowingDown)
{
    ThumbMotion m = Thrown(3.0, 0.0);
    double lowest = m.tx;
    double highest = m.tx;
    // 600 ticks at 3 pixels is 1800 pixels, so the thumb crosses the 155-pixel span many times.
    for (int tick = 0; tick < 600; ++tick) {
        EXPECT_TRUE(StepMotion(m, kManualField, Settings(0.9), true)) << tick;
        ASSERT_NEAR(std::abs(m.vx), 3.0, 1e-9) << "tick " << tick;
        lowest = std::min(lowest, m.tx);
        highest = std::max(highest, m.tx);
    }
    // Exact equality means a bounce lands exactly on the edge, not past it.
    EXPECT_EQ(lowest, 1.0);
    EXPECT_EQ(highest, 156.0);
    EXPECT_EQ(m.ty, 62.0);
}

TEST(TrackFieldMotion, aSmallSpeedStopsAThrownThumbWithinAFewTicks)
{
    // A factor of about 0.477 shrinks the velocity each tick until StepMotion stops it, so only a
    // few ticks report movement.
    ThumbMotion m = Thrown(3.0, -3.0);
    int ticksMoving = 0;
    for (int tick = 0; tick < 20; ++tick)
        ticksMoving += StepMotion(m, kManualField, Settings(0.2), true) ? 1 : 0;
    EXPECT_GE(ticksMoving, 3);
    EXPECT_LE(ticksMoving, 8);
    EXPECT_EQ(m.vx, 0.0);
    EXPECT_EQ(m.vy, 0.0);
    // The slide sums 3 + 3f + 3f² ..., which is 3 / (1 - f), about 5.7 pixels; the tolerance of 1
    // allows for the tail that stopping cuts off.
    EXPECT_NEAR(m.tx - 78, 3.0 / (1.0 - MomentumFactor(0.2)), 1.0) << "a geometric slide";
    EXPECT_NEAR(m.ty - 62, -3.0 / (1.0 - MomentumFactor(0.2)), 1.0);
}

TEST(TrackFieldMotion, aDraggedThumbGathersTheSpeedOfItsLastMoveAndKeepsItWhenLetGo)
{
    ThumbMotion m;
    m.PlaceAt(40, 40);
    for (int tick = 0; tick < 3; ++tick) {
        // With the last argument false the thumb counts as held, and only this test code moves it.
        m.tx += 4.0; // the mouse moved it
        EXPECT_FALSE(StepMotion(m, kManualField, Settings(0.9), false))
            << "held: not moved by velocity";
    }
    EXPECT_EQ(m.tx, 52.0);
    // Three held ticks of 4 pixels each leave a measured velocity of 4.
    EXPECT_DOUBLE_EQ(m.vx, 4.0);
    for (int tick = 1; tick <= 5; ++tick) {
        EXPECT_TRUE(StepMotion(m, kManualField, Settings(0.9), true));
        EXPECT_DOUBLE_EQ(m.tx, 52.0 + 4.0 * tick);
    }
}

TEST(TrackFieldMotion, aBowlPullsAThumbAtRestTowardsTheCentreAndSwingsItThrough)
{
    // Integer division makes the centre 78.
    const double centre = 157 / 2;
    ThumbMotion m;
    m.PlaceAt(10, 62);
    int crossings = 0;
    for (int tick = 0; tick < 200; ++tick) {
        const bool wasLeft = m.tx < centre;
        StepMotion(m, kManualField, Settings(0.9, 0.5), true);
        // Each tick that changes the side of the centre counts as one crossing.
        crossings += wasLeft != (m.tx < centre) ? 1 : 0;
    }
    EXPECT_GE(crossings, 4) << "a swing about the centre";
    EXPECT_EQ(m.ty, 62.0) << "on the middle line nothing pulls up or down";

    // Damped by a smaller speed, the swing settles at the bottom.
    m.PlaceAt(10, 62);
    for (int tick = 0; tick < 400; ++tick)
        StepMotion(m, kManualField, Settings(0.5, 0.5), true);
    EXPECT_NEAR(m.tx, centre, 2.0);
    EXPECT_FALSE(StepMotion(m, kManualField, Settings(0.5, 0.5), true)) << "at rest";
}

TEST(TrackFieldMotion, aFactorAboveOneRunsToTheEdgesButNeverAway)
{
    struct Case {
        FieldRect rect;
        double bowl;
    };
    // A factor above 1 grows the velocity, so each case checks that it stays finite and bounded
    // and the thumb stays inside its rectangle.
    const Case cases[] = {
        { kManualField, 0.0 }, { kManualField, 1.0 },
        { UsableRect(2, 2, true), 1.0 }, // no room to move at all
    };
    for (const Case& c : cases) {
        ThumbMotion m = Thrown(0.5, 0.25);
        for (int tick = 0; tick < 20000; ++tick)
            StepMotion(m, c.rect, Settings(1.1, c.bowl), true);
        EXPECT_TRUE(std::isfinite(m.vx) && std::isfinite(m.vy));
        // 155 is the span between the manual field's edges, plus an allowance of 250 for each unit
        // of bowl depth.
        EXPECT_LE(std::abs(m.vx), 155.0 + 10 * c.bowl * 25);
        EXPECT_GE(m.tx, c.rect.left);
        EXPECT_LE(m.tx, c.rect.right);
    }
}

} // namespace nd::TrackFieldMotionTest
