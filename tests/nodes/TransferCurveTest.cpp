// The scale node's transfer curve: interpolation between points in dB, flat beyond the ends, the
// identity it recognises, and the hundred points it reads at most.
#include "nodes/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nd::test {
namespace {

    // Points are input and output dB; -55 lies halfway between -90 and -20 and maps to itself,
    // while inputs beyond the ends keep the end outputs: -120 gives -90 and 96 gives -20; in the
    // bent curve -30 is halfway from -60 to 0, so it gives halfway from -80 to -20, which is -50.
    TEST(TransferCurve, interpolatesBetweenPointsAndHoldsTheEndsFlat)
    {
        const std::vector<CurvePoint> points { { -90, -90 }, { -20, -20 }, { 40, -20 } };
        const TransferCurve curve(points);
        struct Case {
            double in, out;
        };
        for (const Case c : { Case { -120, -90 }, Case { -90, -90 }, Case { -55, -55 },
                 Case { -20, -20 }, Case { 0, -20 }, Case { 40, -20 }, Case { 96, -20 } })
            EXPECT_DOUBLE_EQ(curve.Value(c.in), c.out) << c.in;
        const TransferCurve bent(std::vector<CurvePoint> { { -60, -80 }, { 0, -20 } });
        EXPECT_DOUBLE_EQ(bent.Value(-30), -50);
    }

    // No points, or exactly the pair (-90, -90) and (40, 40), count as identity; moving one end by
    // 1 dB or keeping a single point does not.
    TEST(TransferCurve, noPointsOrTheDefaultPairAreTheIdentity)
    {
        EXPECT_TRUE(TransferCurve().IsIdentity());
        EXPECT_DOUBLE_EQ(TransferCurve().Value(-12.5), -12.5);
        EXPECT_TRUE(
            TransferCurve(std::vector<CurvePoint> { { -90, -90 }, { 40, 40 } }).IsIdentity());
        EXPECT_FALSE(
            TransferCurve(std::vector<CurvePoint> { { -90, -90 }, { 40, 39 } }).IsIdentity());
        EXPECT_FALSE(TransferCurve(std::vector<CurvePoint> { { -90, -90 } }).IsIdentity());
    }

    // A hundred points hold the output at 0; the 101st, at (100, 50), is dropped, so the curve
    // stays flat at 0 past 99 and does not rise to 50.
    TEST(TransferCurve, onlyTheFirstHundredPointsTakePart)
    {
        std::vector<CurvePoint> points;
        for (int i = 0; i < 100; ++i)
            points.push_back({ static_cast<double>(i), 0.0 });
        points.push_back({ 100.0, 50.0 }); // the 101st
        const TransferCurve curve(points);
        EXPECT_EQ(curve.Count(), 100);
        EXPECT_DOUBLE_EQ(curve.Value(99.5), 0.0);
        EXPECT_DOUBLE_EQ(curve.Value(100.0), 0.0);
    }

    // Points out of order, and two points sharing input -10, still give finite values across the
    // range.
    TEST(TransferCurve, pointsOutOfOrderStillGiveAFiniteValue)
    {
        const TransferCurve curve(
            std::vector<CurvePoint> { { 0, 0 }, { -10, 5 }, { -10, 7 }, { 20, 9 } });
        for (double x = -5.0; x < 25.0; x += 0.5)
            EXPECT_TRUE(std::isfinite(curve.Value(x))) << x;
    }

} // namespace
} // namespace nd::test
