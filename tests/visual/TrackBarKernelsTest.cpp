// The slider's arithmetic without a widget: integer scaling, where the parts lie in both
// orientations, value <-> position (linear, logarithmic, dB), the wheel and its momentum, and the
// colour steps it paints with.
#include "visual/MulDiv.h"
#include "visual/TrackBarGeometry.h"
#include "visual/TrackBarShading.h"
#include "visual/TrackBarValues.h"
#include "visual/TrackBarWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace nd {
namespace track_bar_kernels_test {

    constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();

    struct MulDivCase {
        std::int32_t a, b, c, expected;
    };

    // MulDiv works out a * b / c in 64 bits and rounds halves away from zero: 30 / 4 = 7.5 gives
    // 8. A result beyond int32 is held at an end. For example, kIntMin * 1 / -1 = 2^31 becomes
    // kIntMax, and 1e10 / 7 = 1428571428.57 rounds to 1428571429.
    TEST(MulDiv, roundsToNearestInSixtyFourBitsAndNeverOverflows)
    {
        const MulDivCase cases[] = {
            { 10, 3, 4, 8 }, // 7.5 rounds away from zero
            { -10, 3, 4, -8 }, { 10, -3, 4, -8 }, { 10, 3, -4, -8 }, { -10, -3, -4, -8 },
            { 9, 3, 4, 7 }, // 6.75
            { 1, 1, 3, 0 },
            { 100000, 100000, 7, 1428571429 }, // the product needs more than 32 bits
            { kIntMax, kIntMax, kIntMax, kIntMax }, { kIntMin, kIntMin, kIntMin, kIntMin },
            { kIntMin, 2, 4, -1073741824 }, { kIntMax, 2, 1, kIntMax }, // beyond the range: clamped
            { kIntMin, 1, -1, kIntMax }, { kIntMin, kIntMax, 1, kIntMin },
            { 5, 7, 0, 0 }, // no divisor: 0, not a fault
        };
        for (const auto& c : cases)
            EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }

    TrackBarShape Upright() { return {}; }
    TrackBarShape Lying()
    {
        TrackBarShape s;
        // Lying is a horizontal slider of 150 by 36.
        s.width = 150;
        s.height = 36;
        s.orientation = TzmDXTrackBarOrientation::zmtHorizontal;
        return s;
    }

    TEST(TrackBarGeometry, anUprightSliderHasItsMaximumAtTheTopAndALyingOneAtTheRight)
    {
        const TrackBarGeometry up(Upright());
        // The groove runs from 5 to 145, and positions map to pixels 6..144, one inside each end.
        // The span of 138 puts 500 at 144 - 69 = 75, and the thumb is 10 pixels centred there.
        EXPECT_EQ(up.Groove(), (TrackRect { 16, 5, 20, 145 }));
        EXPECT_EQ(up.PixelOfPosition(0), 144);
        EXPECT_EQ(up.PixelOfPosition(500), 75);
        EXPECT_EQ(up.PixelOfPosition(1000), 6);
        EXPECT_EQ(up.Thumb(500), (TrackRect { 9, 70, 27, 80 }));
        EXPECT_EQ(up.SelectionBand(200, 800), (TrackRect { 17, 34, 19, 117 }));
        // The band comes out the same whichever end is given first.
        EXPECT_EQ(up.SelectionBand(800, 200), up.SelectionBand(200, 800));

        // The same slider turned: every rectangle transposed, the positions mirrored.
        const TrackBarGeometry lying(Lying());
        EXPECT_EQ(lying.Groove(), (TrackRect { 5, 16, 145, 20 }));
        EXPECT_EQ(lying.PixelOfPosition(0), 6);
        EXPECT_EQ(lying.PixelOfPosition(500), 75);
        EXPECT_EQ(lying.PixelOfPosition(1000), 144);
        EXPECT_EQ(lying.Thumb(500), (TrackRect { 70, 9, 80, 27 }));
        // Lying, position 0 is at the left, pixel 6, and 1000 at the right, pixel 144.
        EXPECT_EQ(lying.SelectionBand(200, 800), (TrackRect { 33, 17, 116, 19 }));
    }

    TEST(TrackBarGeometry, theWheelAndTheBevelMoveTheGrooveAndTheStrip)
    {
        TrackBarShape s = Upright();
        s.wheel = true;
        const TrackBarGeometry wheel(s);
        // With a wheel the groove moves into the first third. The strip takes the rest, along the
        // full length 145 - 5 = 140.
        EXPECT_EQ(wheel.Groove(), (TrackRect { 10, 5, 14, 145 }))
            << "the groove in the first third";
        EXPECT_EQ(wheel.WheelStrip(), (TrackRect { 18, 5, 30, 145 }));
        EXPECT_EQ(wheel.StripLength(), 140);

        s.bevel = true;
        s.wheel = false;
        // A bevel pulls the groove in by one pixel at each end.
        EXPECT_EQ(TrackBarGeometry(s).Groove(), (TrackRect { 16, 6, 20, 144 }));

        TrackBarShape lying = Lying();
        lying.wheel = true;
        EXPECT_EQ(TrackBarGeometry(lying).WheelStrip(), (TrackRect { 5, 18, 145, 30 }));
    }

    struct PixelCase {
        TrackBarShape shape;
        int along;
        std::int64_t position;
    };

    TEST(TrackBarGeometry, thePositionOfAPixelIsRoundedAndInvertsThePixelOfAPosition)
    {
        // PositionOfPixel maps the full groove, 5..145, onto 0..1000 and rounds. Pixel 0 gives
        // (145 - 0) / 140 * 1000 = 1035.7, so 1036, and it is not clamped. The inverse pair uses
        // different ends (6..144 against 5..145), so a round trip can drift by a few positions.
        const PixelCase cases[] = {
            { Upright(), 145, 0 },
            { Upright(), 5, 1000 },
            { Upright(), 75, 500 },
            { Upright(), 0, 1036 }, // beyond the groove: the caller clamps
            { Lying(), 5, 0 },
            { Lying(), 145, 1000 },
            { Lying(), 75, 500 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(TrackBarGeometry(c.shape).PositionOfPixel(c.along), c.position) << c.along;
        for (const auto& shape : { Upright(), Lying() }) {
            const TrackBarGeometry g(shape);
            // Within two pixels' worth of positions (about 7 each on this groove).
            for (std::int32_t p = 0; p <= 1000; p += 125)
                EXPECT_NEAR(g.PositionOfPixel(g.PixelOfPosition(p)), p, 15) << p;
        }
    }

    TEST(TrackBarGeometry, theWholeIntegerRangeMapsWithoutOverflow)
    {
        TrackBarShape s = Upright();
        s.min = -2147483647;
        s.max = kIntMax;
        const TrackBarGeometry g(s);
        // A span of almost 2^32 positions maps to the same pixels as 0..1000, with 0 at the
        // middle, pixel 75, and no overflow.
        EXPECT_EQ(g.PixelOfPosition(s.min), 144);
        EXPECT_EQ(g.PixelOfPosition(s.max), 6);
        EXPECT_EQ(g.PixelOfPosition(0), 75);
        EXPECT_EQ(g.PositionOfPixel(5), kIntMax);
        EXPECT_EQ(g.PositionOfPixel(145), s.min);
    }

    TEST(TrackBarGeometry, aTinyControlStillHasAGrooveToDivideBy)
    {
        TrackBarShape s = Upright();
        s.height = 4;
        const TrackBarGeometry g(s);
        // Even at height 4 the groove keeps a span of at least one pixel, so the mapping has
        // something to divide by.
        EXPECT_GE(g.Groove().bottom - g.Groove().top, 1);
        EXPECT_EQ(g.PositionOfPixel(g.Groove().bottom), 0);
        EXPECT_EQ(g.PixelOfPosition(1000), g.PixelOfPosition(0) - 0) << "no span, no movement";
    }

    DoubleTrackRange LogRange()
    {
        // A logarithmic range from 0.01 to 30. A default range runs 0..1 over 1000 positions.
        DoubleTrackRange r;
        r.minDouble = 0.01;
        r.maxDouble = 30;
        r.log10 = true;
        return r;
    }

    struct ValueCase {
        DoubleTrackRange range;
        std::int32_t position;
        double value;
    };

    TEST(TrackBarValues, positionsStandForValuesLinearlyOrLogarithmically)
    {
        DoubleTrackRange scaled;
        scaled.scale = 2;
        const ValueCase cases[] = {
            { DoubleTrackRange {}, 0, 0.0 }, { DoubleTrackRange {}, 250, 0.25 },
            { DoubleTrackRange {}, 1000, 1.0 }, { scaled, 500, 1.0 }, { LogRange(), 0, 0.01 },
            { LogRange(), 500, 6.494671 },
            { LogRange(), 1000, 27.001 }, // the top stands for 90 % of the span
        };
        for (const auto& c : cases) {
            EXPECT_NEAR(ValueOfPosition(c.range, c.position), c.value, 1e-5) << c.position;
            EXPECT_EQ(PositionOfValue(c.range, c.value), c.position) << c.value;
        }
        // Values beyond either end give the nearest end position.
        EXPECT_EQ(PositionOfValue(LogRange(), 30.0), 1000) << "above the top end: the top";
        EXPECT_EQ(PositionOfValue(DoubleTrackRange {}, -5.0), 0);
        EXPECT_EQ(PositionOfValue(DoubleTrackRange {}, 5.0), 1000);
    }

    TEST(TrackBarValues, theLogarithmicPairIsExactlyInverse)
    {
        for (const auto& range : { LogRange(), DoubleTrackRange {} })
            for (std::int32_t p = 0; p <= 1000; p += 37)
                EXPECT_EQ(PositionOfValue(range, ValueOfPosition(range, p)), p);
    }

    TEST(TrackBarValues, emptyNegativeOrEndlessSpansGiveAPositionNeverANaN)
    {
        DoubleTrackRange empty;
        empty.maxDouble = 0;
        DoubleTrackRange negativeLog = LogRange();
        negativeLog.minDouble = -5;
        DoubleTrackRange endless;
        endless.maxDouble = std::numeric_limits<double>::max();
        endless.scale = 10; // the span overflows to infinity
        DoubleTrackRange tiny;
        tiny.maxDouble = 1e-310;
        const struct {
            DoubleTrackRange range;
            double value;
            std::int32_t position;
        } cases[] = {
            { empty, 0.5, 0 },
            { negativeLog, -5, 0 },
            { negativeLog, 30, 1000 },
            { endless, 1e300, 0 },
            { tiny, 1.0, 1000 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(PositionOfValue(c.range, c.value), c.position) << c.value;
        EXPECT_FALSE(std::isnan(ValueOfPosition(empty, 500)));
        // With a span of 0, 0.5 is divided by 1 and stays 0.5.
        EXPECT_EQ(RelativeOfValue(empty, 0.5), 0.5) << "an empty span divides by 1";
    }

    TEST(TrackBarValues, levelsAreWholeDecibelsAboveTheMutePosition)
    {
        // One position per whole decibel between the ends, 20 - (-60) = 80, and at least 1 when
        // the ends are equal.
        EXPECT_EQ(DbSpanPositions(-60, 20), 80);
        EXPECT_EQ(DbSpanPositions(-60, -60), 1);
        const struct {
            double dB;
            std::int32_t position;
        } cases[] = { { -6.0, 54 }, { -6.4, 54 }, { -6.6, 53 }, { 0.0, 60 }, { -59.6, 0 },
            { -192.0, 0 }, { 100.0, 80 }, { -kInf, 0 }, { kInf, 80 } };
        for (const auto& c : cases)
            EXPECT_EQ(PositionOfDb(c.dB, -60, 80), c.position) << c.dB;
    }

    TEST(TrackBarWheel, theDampingFactorFollowsTheLogCurveAndSettingsAreClamped)
    {
        const struct {
            double damp;
            double factor;
        } cases[] = { { 0.0, 0.0 }, { 0.5, 0.7472 }, { 0.8, 0.9163 }, { 1.0, 1.0 }, { 1.1, 1.0363 },
            { 5.0, 1.0363 }, { -1.0, 0.0 } };
        for (const auto& c : cases) {
            TrackBarWheel wheel;
            wheel.SetDamp(c.damp);
            EXPECT_NEAR(wheel.DampingFactor(), c.factor, 1e-4) << c.damp;
        }
        TrackBarWheel exact;
        exact.SetDamp(1.0);
        EXPECT_DOUBLE_EQ(exact.DampingFactor(), 1.0);
        exact.SetDamp(kNaN);
        // A NaN damping leaves the setting unchanged.
        EXPECT_EQ(exact.Damp(), 1.0) << "no number is refused";
        exact.SetFakt(0);
        // The factor is held to 0.0001..100.
        EXPECT_EQ(exact.Fakt(), 0.0001);
        exact.SetFakt(1000);
        EXPECT_EQ(exact.Fakt(), 100);
    }

    TEST(TrackBarWheel, oneStripLengthCrossesTheRangeDividedByTheFactorAndTheOffsetStaysInTravel)
    {
        TrackBarWheel wheel;
        wheel.SetFakt(0.1);
        // At factor 0.1 the whole range takes 140 / 0.1 = 1400 pixels of offset, so 140 gives 0.1
        // and 700 gives 0.5. The offset is held inside 0..1400 and the return inside 0..1.
        EXPECT_DOUBLE_EQ(wheel.SetOffset(140, 140), 0.1) << "ten lengths for the whole range";
        EXPECT_DOUBLE_EQ(wheel.SetOffset(700, 140), 0.5);
        EXPECT_DOUBLE_EQ(wheel.SetOffset(-5, 140), 0.0);
        EXPECT_EQ(wheel.Offset(), 0.0);
        EXPECT_DOUBLE_EQ(wheel.SetOffset(1e9, 140), 1.0);
        EXPECT_EQ(wheel.Offset(), 1400.0);
        wheel.Resync(0.25, 140);
        // Resync sets the offset from a relative value: 0.25 * 1400 = 350. NaN gives 0.
        EXPECT_EQ(wheel.Offset(), 350.0);
        wheel.Resync(kNaN, 140);
        EXPECT_EQ(wheel.Offset(), 0.0);
    }

    // A strip dragged 10 pixels in one tick and let go.
    std::vector<double> CoastAfterFling(double damp, int ticks)
    {
        TrackBarWheel wheel;
        wheel.SetDamp(damp);
        wheel.Resync(0, 140);
        wheel.SetOffset(10, 140);
        // The drag tick only takes the 10-pixel movement as the speed to coast with.
        EXPECT_FALSE(wheel.Tick(true, 140).has_value()) << "a drag is measured, not moved";
        std::vector<double> offsets;
        for (int i = 0; i < ticks; ++i)
            if (wheel.Tick(false, 140))
                offsets.push_back(wheel.Offset());
        return offsets;
    }

    TEST(TrackBarWheel, aReleasedWheelCoastsByItsDampingAndStopsAtTheEnd)
    {
        EXPECT_TRUE(CoastAfterFling(0.0, 20).empty()) << "no damping, no coasting";

        const std::vector<double> constant = CoastAfterFling(1.0, 30);
        // Undamped, the wheel moves 10 per tick from 10 to 140: 20, 30, ... 140, thirteen offsets.
        ASSERT_EQ(constant.size(), 13u) << "ten pixels a tick from 10 to the end at 140";
        EXPECT_EQ(constant[0], 20.0);
        EXPECT_EQ(constant[1], 30.0);
        EXPECT_EQ(constant.back(), 140.0);

        const std::vector<double> damped = CoastAfterFling(0.5, 60);
        ASSERT_GE(damped.size(), 3u);
        // Each step is the last one times the factor 0.7472. The first is 7.472, and the steps can
        // never add up beyond 7.472 / (1 - 0.7472).
        EXPECT_NEAR(damped[0], 10 + 10 * 0.7472, 1e-3);
        EXPECT_LT(damped[2] - damped[1], damped[1] - damped[0]) << "it slows down";
        EXPECT_LT(damped.size(), 20u) << "and stops";
        EXPECT_LT(damped.back(), 10 + 10 * 0.7472 / (1 - 0.7472))
            << "the sum of the decaying steps";

        const std::vector<double> faster = CoastAfterFling(1.1, 30);
        ASSERT_GE(faster.size(), 3u);
        // At 1.1 the factor 1.0363 grows each step until the offset is held at the end, 140.
        EXPECT_GT(faster[2] - faster[1], faster[1] - faster[0]) << "above 1 it speeds up";
        EXPECT_EQ(faster.back(), 140.0);
    }

    TEST(TrackBarShading, gradientLinesStepEachColourComponentByMulDiv)
    {
        EXPECT_EQ(GradientColor(clBlack, clWhite, 0, 2), clBlack);
        // Each component moves by MulDiv over the lines: 255 * 1 / 2 = 127.5 rounds to 128, 0x80.
        EXPECT_EQ(GradientColor(clBlack, clWhite, 1, 2), 0x808080u);
        EXPECT_EQ(GradientColor(clBlack, clWhite, 2, 2), clWhite);
        EXPECT_EQ(GradientColor(clRed, kTrackBarBlue, 1, 4), 0x4000BFu) << "each component alone";
        // Zero lines returns the start colour rather than dividing by zero.
        EXPECT_EQ(GradientColor(clRed, kTrackBarBlue, 0, 0), clRed) << "no lines: the start";
    }

    TEST(TrackBarShading, ribsRiseAndFallWithTheRippleAndMoveWithTheOffset)
    {
        const std::vector<int> atRest { 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1 };
        // The levels form a triangle wave: from 0 up to ripple / 2 and back down, repeating every
        // 10 ribs.
        EXPECT_EQ(RibLevels(12, 10, 0, false), atRest);
        EXPECT_EQ(RibLevels(12, 10, 10, false), atRest) << "one ripple on: the same picture";
        // An offset shifts the wave: 3 starts three ribs in, and 7 starts on the way down. -3 is
        // taken modulo 10 as 7.
        EXPECT_EQ(RibLevels(4, 10, 3, false), (std::vector<int> { 3, 4, 5, 4 }));
        EXPECT_EQ(RibLevels(4, 10, 7, false), (std::vector<int> { 3, 2, 1, 0 }));
        EXPECT_EQ(RibLevels(4, 10, -3, false), RibLevels(4, 10, 7, false)) << "made non-negative";
        EXPECT_EQ(RibLevels(12, 10, 2, true), atRest) << "a lying strip counts from its far end";
        EXPECT_EQ(RibColor(kTrackBarGray, clWhite, 0, 10), kTrackBarGray);
        // Level 5 moves 5 of 6 steps from 0 towards 255: 255 * 5 / 6 = 212.5, rounded to 213,
        // 0xD5.
        EXPECT_EQ(RibColor(0, 0x0000FF, 5, 10), 0x0000D5u) << "level h of h + 1 steps";
    }

} // namespace track_bar_kernels_test
} // namespace nd
