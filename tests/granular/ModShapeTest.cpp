// The modulation shapes, their curve and mapping, and the modulo they rest on.
#include "granular/ModShape.h"
#include "granular/ModulationCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nd {
namespace {

    using enum TDXGranulCloudMode;
    constexpr double kPi = std::numbers::pi;
    constexpr CurveBend kFlat {};

    struct FModCase {
        double period;
        double v;
        double expected;
    };

    class FModRule : public testing::TestWithParam<FModCase> { };

    // FMod is expected to land in 0 up to the period, except that exact negative multiples give
    // the period itself: period 2 sends -2 and -4 to 2 while 0 and 2 give 0, and -0.5 or -2.5 give
    // 1.5.
    TEST_P(FModRule, ReducesIntoZeroToPeriodWithTheTopForExactNegativeMultiples)
    {
        const FModCase c = GetParam();
        EXPECT_DOUBLE_EQ(FMod(c.period, c.v), c.expected);
    }

    // The 1e300 case checks that a value far beyond the period's precision still reduces to 0
    // rather than to something out of range.
    INSTANTIATE_TEST_SUITE_P(Values, FModRule,
        testing::Values(FModCase { 2.0, 0.0, 0.0 }, FModCase { 2.0, 2.0, 0.0 },
            FModCase { 2.0, 3.5, 1.5 }, FModCase { 2.0, -0.5, 1.5 }, FModCase { 2.0, -2.0, 2.0 },
            FModCase { 2.0, -4.0, 2.0 }, FModCase { 2.0, -2.5, 1.5 },
            FModCase { 2.0 * kPi, 5.0 * kPi, kPi }, FModCase { 2.0, 1e300, 0.0 }));

    // At c = 1 the middle point is (10^0.5 - 1) / (10 - 1), about 0.2403; positive curves fall
    // below the diagonal, negative ones rise above it, and a curve of 0 returns the input exactly.
    TEST(LogCurve, KeepsTheEndsAndBendsTheMiddleBothWays)
    {
        for (double c : { -5.0, -1.0, 1.0, 5.0 }) {
            EXPECT_NEAR(LogCurve(c, 0.0), 0.0, 1e-15) << c;
            EXPECT_NEAR(LogCurve(c, 1.0), 1.0, 1e-15) << c;
        }
        EXPECT_NEAR(LogCurve(1.0, 0.5), (std::sqrt(10.0) - 1.0) / 9.0, 1e-15);
        EXPECT_LT(LogCurve(1.0, 0.5), 0.5); // exponential: slow start
        EXPECT_GT(LogCurve(-1.0, 0.5), 0.5); // logarithmic: fast start
        EXPECT_EQ(LogCurve(0.0, 0.3), 0.3);
    }

    // Tiny, subnormal and very large curves, positive and negative, must still give a finite
    // result inside 0..1 at every point, the ends included.
    TEST(LogCurve, StaysFiniteForAnyCurveASheetCanHold)
    {
        for (double c : { 1e-300, -1e-300, 4e-320, 1e6, -1e6, 2147483647.0 / 20.0 }) {
            for (double b : { 0.0, 0.25, 0.5, 0.999, 1.0 }) {
                const double bent = LogCurve(c, b);
                EXPECT_TRUE(std::isfinite(bent)) << c << " " << b;
                EXPECT_GE(bent, 0.0);
                EXPECT_LE(bent, 1.0);
            }
        }
    }

    // Sources with X and Y set, and nothing random drawn by the periodic shapes.
    struct Sources {
        // random and lines are declared before sources, so they are built first and exist when
        // sources is constructed from them; each test builds its own Sources and so starts fresh.
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources { random, lines, 1.0, 1.0 };
    };

    struct ShapeCase {
        TDXGranulCloudMode mode;
        double theta; // radians, reached through the time at speed 1
        double expected; // g in 0..2
    };

    class PeriodicShape : public testing::TestWithParam<ShapeCase> { };

    // With speed 1 and phase 0 the time argument is the angle itself, and ModMapping::Shape
    // returns the raw shape value g.
    TEST_P(PeriodicShape, GivesTheShapeValueAtTheAngle)
    {
        const ShapeCase c = GetParam();
        Sources s;
        EXPECT_NEAR(ModShape(c.mode, 1, ModMapping::Shape, kFlat, c.theta, 0.0, 1.0, s.sources),
            c.expected, 1e-12)
            << kGranulCloudModeNames[static_cast<int>(c.mode)] << " at " << c.theta;
    }

    // Worked values: sine gives 1 + sin, so 2 at π/2 and 0 at 3π/2; SawDn reads 0, 1, 1.5 at 0, π,
    // 3π/2; SawUp falls from 2 to 0.5 over the same angles; Rect is 0 at π/2 and π and 2 at 3π/2;
    // a negative angle reads like the angle plus 2π.
    INSTANTIATE_TEST_SUITE_P(Shapes, PeriodicShape,
        testing::Values(ShapeCase { gcmSin, 0.0, 1.0 }, ShapeCase { gcmSin, kPi / 2, 2.0 },
            ShapeCase { gcmSin, 3 * kPi / 2, 0.0 }, ShapeCase { gcmTriangle, 0.0, 1.0 },
            ShapeCase { gcmTriangle, kPi / 2, 2.0 }, ShapeCase { gcmTriangle, kPi, 1.0 },
            ShapeCase { gcmTriangle, 3 * kPi / 2, 0.0 },
            ShapeCase { gcmTriangle, 7 * kPi / 4, 0.5 }, ShapeCase { gcmSawDn, 0.0, 0.0 },
            ShapeCase { gcmSawDn, kPi, 1.0 }, ShapeCase { gcmSawDn, 3 * kPi / 2, 1.5 },
            ShapeCase { gcmSawUp, 0.0, 2.0 }, ShapeCase { gcmSawUp, 3 * kPi / 2, 0.5 },
            ShapeCase { gcmRect, kPi / 2, 0.0 }, ShapeCase { gcmRect, kPi, 0.0 },
            ShapeCase { gcmRect, 3 * kPi / 2, 2.0 }, ShapeCase { gcmSin, -kPi / 2, 0.0 },
            ShapeCase { gcmSawDn, -kPi / 2, 1.5 }));

    TEST(ModShape, TimeSpeedAndPhaseMoveTheAngle)
    {
        Sources s;
        // Half a second at 0.5 Hz is a quarter cycle; a phase of a quarter cycle adds another.
        const double t = 2.0 * kPi * 0.5;
        EXPECT_NEAR(
            ModShape(gcmSin, 1, ModMapping::Shape, kFlat, t, 0.0, 0.5, s.sources), 2.0, 1e-12);
        // The phase of 0.25 adds another quarter cycle, taking the angle from π/2 to π, where 1 +
        // sin gives 1.
        EXPECT_NEAR(
            ModShape(gcmSin, 1, ModMapping::Shape, kFlat, t, 0.25, 0.5, s.sources), 1.0, 1e-12);
    }

    struct ManualCase {
        TDXGranulCloudMode mode;
        double x;
        double y;
        double phase;
        double expected;
    };

    class ManualShape : public testing::TestWithParam<ManualCase> { };

    // Time 123 and speed 7 must not matter here. Up1 and Up2 follow X or Y, while Dn1 and Dn2 give
    // 2 minus it. Every expected value fits the control minus the phase, reduced modulo 2: X 0.5
    // with phase 0.25 gives 0.25, and X 0 with phase 0.5 gives -0.5, which becomes 1.5.
    TEST_P(ManualShape, FollowsTheControlShiftedByThePhaseModuloTwo)
    {
        const ManualCase c = GetParam();
        Sources s;
        s.sources.manual1 = c.x;
        s.sources.manual2 = c.y;
        EXPECT_DOUBLE_EQ(
            ModShape(c.mode, 1, ModMapping::Shape, kFlat, 123.0, c.phase, 7.0, s.sources),
            c.expected);
    }

    // The Off and OffDn cases ignore X and Y: Off sits at 1 and OffDn at 0 before any phase shift.
    INSTANTIATE_TEST_SUITE_P(Controls, ManualShape,
        testing::Values(
            // At the top of its range the control gives 2, not 0.
            ManualCase { gcmManualUp1, 2.0, 1.0, 0.0, 2.0 },
            ManualCase { gcmManualUp1, 0.5, 1.0, 0.0, 0.5 },
            ManualCase { gcmManualDn1, 0.5, 1.0, 0.0, 1.5 },
            ManualCase { gcmManualDn1, 0.0, 1.0, 0.0, 2.0 },
            ManualCase { gcmManualUp2, 1.0, 0.25, 0.0, 0.25 },
            ManualCase { gcmManualDn2, 1.0, 0.25, 0.0, 1.75 },
            ManualCase { gcmManualUp1, 0.5, 1.0, 0.25, 0.25 },
            ManualCase { gcmManualUp1, 0.0, 1.0, 0.5, 1.5 },
            ManualCase { gcmOffDn, 1.0, 1.0, 0.0, 0.0 }, ManualCase { gcmOff, 0.3, 1.7, 0.0, 1.0 },
            // gcmOffUp is the same as gcmOff, not the top.
            ManualCase { gcmOffUp, 0.3, 1.7, 0.0, 1.0 },
            // Each generator is offset by its phase, modulo 2.
            ManualCase { gcmOff, 1.0, 1.0, 0.75, 0.25 },
            ManualCase { gcmOffUp, 1.0, 1.0, 1.5, 1.5 },
            ManualCase { gcmOff, 1.0, 1.0, -0.5, 1.5 }));

    // A g of 1 maps to the middle of each range: 0.5 unipolar, 0 bipolar.
    TEST(ModShape, OffModesMapToTheMiddleOfEachRange)
    {
        Sources s;
        for (TDXGranulCloudMode mode : { gcmOff, gcmOffUp }) {
            EXPECT_EQ(
                ModShape(mode, 1, ModMapping::Unipolar, kFlat, 5.0, 0.0, 1.0, s.sources), 0.5);
            EXPECT_EQ(ModShape(mode, 1, ModMapping::Bipolar, kFlat, 5.0, 0.0, 1.0, s.sources), 0.0);
        }
    }

    // With g = 0.5 the cases fit these rules: Bipolar gives g - 1, Unipolar g / 2,
    // UnipolarInverted 1 - g / 2. Shape, and a mapping value outside the enum such as 9, return g
    // unchanged.
    TEST(ModShape, MappingsTurnTheShapeIntoEachRange)
    {
        Sources s;
        s.sources.manual1 = 0.5; // g = 0.5
        const auto mapped = [&](ModMapping mapping) {
            return ModShape(gcmManualUp1, 1, mapping, kFlat, 0.0, 0.0, 1.0, s.sources);
        };
        EXPECT_EQ(mapped(ModMapping::Bipolar), -0.5);
        EXPECT_EQ(mapped(ModMapping::Unipolar), 0.25);
        EXPECT_EQ(mapped(ModMapping::UnipolarInverted), 0.75);
        EXPECT_EQ(mapped(ModMapping::Shape), 0.5);
        EXPECT_EQ(mapped(static_cast<ModMapping>(9)), 0.5);
    }

    // A middle value run through FromLogMod(20) must land on the same point that LogCurve(1.0,
    // 0.5) gives above; the second check pins that point to four decimals.
    TEST(ModShape, CurveTwentyMapsTheMiddleToTheExponentialPoint)
    {
        Sources s;
        EXPECT_NEAR(ModShape(gcmOff, 1, ModMapping::Unipolar, CurveBend::FromLogMod(20.0), 0.0, 0.0,
                        1.0, s.sources),
            (std::sqrt(10.0) - 1.0) / 9.0, 1e-15);
        EXPECT_NEAR(ModShape(gcmOff, 1, ModMapping::Unipolar, CurveBend::FromLogMod(20.0), 0.0, 0.0,
                        1.0, s.sources),
            0.2403, 1e-4);
        // The ends stay.
        EXPECT_NEAR(ModShape(gcmOffDn, 1, ModMapping::Unipolar, CurveBend::FromLogMod(-100.0), 0.0,
                        0.0, 1.0, s.sources),
            0.0, 1e-15);
        s.sources.manual1 = 2.0;
        EXPECT_NEAR(ModShape(gcmManualUp1, 1, ModMapping::Unipolar, CurveBend::FromLogMod(100.0),
                        0.0, 0.0, 1.0, s.sources),
            1.0, 1e-15);
    }

    // Modes 14 and above lie past the 14 modes that the last test walks through; they give g = 1,
    // so Shape returns 1 and Bipolar returns 0.
    TEST(ModShape, AModeBeyondTheTableGivesTheNeutralValue)
    {
        Sources s;
        for (int mode : { 14, 100, 255 }) {
            EXPECT_EQ(ModShape(static_cast<TDXGranulCloudMode>(mode), 1, ModMapping::Shape, kFlat,
                          1.0, 0.3, 1.0, s.sources),
                1.0);
            EXPECT_EQ(ModShape(static_cast<TDXGranulCloudMode>(mode), 1, ModMapping::Bipolar, kFlat,
                          1.0, 0.3, 1.0, s.sources),
                0.0);
        }
    }

    // A second default-constructed ProgramRandom draws the same sequence as the one inside
    // Sources. So each evaluation must take exactly one draw, mapped from -1..1 to 0..2 by the
    // shown formula; a skipped or extra draw would put the two sequences out of step.
    TEST(ModShape, RandomDrawsAFreshValueAtEveryEvaluation)
    {
        Sources s;
        ProgramRandom reference;
        double previous = -1.0;
        for (int i = 0; i < 20; ++i) {
            const double g
                = ModShape(gcmRandom, 1, ModMapping::Shape, kFlat, 0.0, 0.0, 1.0, s.sources);
            EXPECT_DOUBLE_EQ(g, reference.RandomFloat(1.0) * 2.0 - 1.0 + 1.0);
            EXPECT_NE(g, previous);
            EXPECT_GE(g, 0.0);
            EXPECT_LE(g, 2.0);
            previous = g;
        }
    }

    // The expected sets by index: manual modes are 7 to 10, periodic modes are 0 to 6 without 5,
    // and only 5 and 6 keep state.
    TEST(ModShape, ModeQuestionsFollowTheModeTable)
    {
        for (int m = 0; m < 14; ++m) {
            const auto mode = static_cast<TDXGranulCloudMode>(m);
            EXPECT_EQ(IsManualMode(mode), m >= 7 && m <= 10) << m;
            EXPECT_EQ(IsPeriodicMode(mode), m != 5 && m < 7) << m;
            EXPECT_EQ(ModeHasState(mode), m == 5 || m == 6) << m;
        }
    }

} // namespace
} // namespace nd
