#include "visual/BowlLens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace nd::BowlLensTest {

constexpr double kHalfSide = 62.0; // the manual field's smaller half side

// The arc as first written down: fine where the depth is not tiny.
double LiteralForward(double depth, double a, double r)
{
    const double theta = depth * std::numbers::pi / 4;
    const double c = 1 / std::tan(theta);
    const double e = a / 2;
    const double radius = a / (std::sqrt(2.0) * std::sin(theta));
    const double under = radius * radius - std::pow(r - e * (1 - c), 2);
    return under < 0 ? e * (c + 1) : e * (c + 1) - std::sqrt(under);
}

TEST(BowlLens, depthZeroAndFieldsWithoutSizeLeaveEveryDistanceWhereItIs)
{
    const BowlLens cases[] = {
        BowlLens(0.0, kHalfSide),
        BowlLens(std::numeric_limits<double>::quiet_NaN(), kHalfSide),
        BowlLens(1.0, 0.0),
        BowlLens(1.0, std::numeric_limits<double>::infinity()),
    };
    for (const BowlLens& lens : cases) {
        EXPECT_TRUE(lens.IsIdentity());
        for (double r : { 0.0, 1.0, 31.0, 62.0, 200.0 }) {
            EXPECT_EQ(lens.Forward(r), r);
            EXPECT_EQ(lens.Inverse(r), r);
        }
    }
}

TEST(BowlLens, agreesWithTheArcItIsDrawnFromIncludingBeyondItsEnd)
{
    for (double depth : { 0.25, 0.5, 0.75, 1.0 }) {
        const BowlLens lens(depth, kHalfSide);
        for (double r = 0; r <= 4 * kHalfSide; r += 0.5)
            EXPECT_NEAR(lens.Forward(r), LiteralForward(depth, kHalfSide, r), 1e-9 * kHalfSide)
                << "depth " << depth << " r " << r;
    }
}

// Depths down to the smallest double: the arc's two huge terms would cancel into noise, NaN or
// infinity; the lens must instead approach the identity.
TEST(BowlLens, keepsTheCentreAndTheRimAndNeverGivesNaNAtAnyDepth)
{
    const double depths[] = { 1e-320, 1e-300, 1e-12, 1e-6, 0.1, 0.5, 0.9, 1.0 };
    for (double depth : depths) {
        const BowlLens lens(depth, kHalfSide);
        EXPECT_EQ(lens.Forward(0), 0.0) << depth;
        EXPECT_NEAR(lens.Forward(kHalfSide), kHalfSide, 1e-9 * kHalfSide) << depth;
        double previous = 0;
        for (double r = 0; r <= 3 * kHalfSide; r += 0.25) {
            const double drawn = lens.Forward(r);
            ASSERT_TRUE(std::isfinite(drawn)) << "depth " << depth << " r " << r;
            EXPECT_GE(drawn, previous) << "depth " << depth << " r " << r;
            if (r <= kHalfSide) {
                EXPECT_LE(drawn, r + 1e-9) << "the middle is drawn together";
                EXPECT_NEAR(lens.Inverse(drawn), r, 1e-6 * kHalfSide)
                    << "depth " << depth << " r " << r;
            }
            previous = drawn;
        }
        for (double drawn : { -1.0, 0.0, 1e9, std::numeric_limits<double>::infinity() })
            EXPECT_TRUE(std::isfinite(lens.Inverse(drawn))) << depth << " " << drawn;
    }
}

TEST(BowlLens, aFullBowlDrawsTheMiddleTogetherAlongAQuarterCircle)
{
    const BowlLens lens(1.0, kHalfSide);
    // With depth 1 the arc is r' = a - sqrt(a^2 - r^2); everything beyond a lands on a.
    for (double r : { 10.0, 31.0, 50.0 })
        EXPECT_NEAR(lens.Forward(r), kHalfSide - std::sqrt(kHalfSide * kHalfSide - r * r), 1e-9);
    EXPECT_NEAR(lens.Forward(2 * kHalfSide), kHalfSide, 1e-9);
    EXPECT_NEAR(lens.Reach(), kHalfSide, 1e-9);
    EXPECT_NEAR(lens.ArcEnd(), kHalfSide, 1e-9);
    // Where nothing is drawn, a picture goes on one for one from the arc's end.
    EXPECT_NEAR(lens.Inverse(kHalfSide - 1e-9), kHalfSide, 1e-3);
    EXPECT_NEAR(lens.Inverse(kHalfSide + 10), kHalfSide + 10, 1e-9);
}

} // namespace nd::BowlLensTest
