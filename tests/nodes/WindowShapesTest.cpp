// The sixteen window shapes: golden values of the Hanning window, the symmetry and bounds each
// shape implies, the soft rectangles' edges and the bipolar phase family.
#include "nodes/WindowShapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace nd {
namespace {

    constexpr std::int32_t kPeak = 32767;

    // Fills a table of the given length. Prefilling with -12345 makes any entry that FillWindow
    // leaves unwritten fail the range and golden checks.
    std::vector<std::int32_t> Window(TDXWindowingtype type, int length, std::int32_t peak = kPeak)
    {
        std::vector<std::int32_t> table(static_cast<std::size_t>(length), -12345);
        FillWindow(type, table, peak);
        return table;
    }

    TEST(WindowShapes, hanningOfOneHundredEntriesHasTheGoldenValues)
    {
        // Golden entries at peak 32767: zero at both ends and equal pairs about the middle (1 and
        // 98, 25 and 74, 49 and 50). The middle pair sits just below the peak because 100 is even.
        const auto t = Window(TDXWindowingtype::grwHanning, 100);
        struct Golden {
            int index;
            std::int32_t value;
        };
        for (const Golden g :
            std::vector<Golden> { { 0, 0 }, { 1, 33 }, { 10, 3190 }, { 25, 16643 }, { 49, 32759 },
                { 50, 32759 }, { 74, 16643 }, { 98, 33 }, { 99, 0 } })
            EXPECT_EQ(t[static_cast<std::size_t>(g.index)], g.value) << "entry " << g.index;
    }

    // How a shape mirrors: about the middle of the entries (L - 1 - i), or about L / 2 (L - i,
    // the one-entry asymmetry of the edge-copying and i / L shapes), or not at all.
    enum class Mirror { AboutMiddle, AboutHalfLength, None };

    struct ShapeCase {
        TDXWindowingtype type;
        Mirror mirror;
        // Whether FillWindow reports the table as bipolar, which lets its entries go down to
        // -peak.
        bool bipolar;
        std::int32_t first; // entry 0 at any length
    };

    // One row per shape. The test below checks each shape at an even length, an odd one and a long
    // one.
    const std::vector<ShapeCase> kShapes {
        { TDXWindowingtype::grwSharpRect, Mirror::AboutMiddle, false, kPeak },
        { TDXWindowingtype::grwSoftRect32, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwSoftRect16, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwSoftRect8, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwSoftRect4, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwTriangle, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwHanning, Mirror::AboutMiddle, false, 0 },
        { TDXWindowingtype::grwHamming, Mirror::AboutMiddle, false, 0 },
        { TDXWindowingtype::grwBlackman, Mirror::AboutMiddle, false, 0 },
        { TDXWindowingtype::grwBlackmanHarris, Mirror::AboutMiddle, false, 2 },
        { TDXWindowingtype::grwSin, Mirror::AboutHalfLength, false, 0 },
        { TDXWindowingtype::grwHanning2, Mirror::None, false, 0 },
        { TDXWindowingtype::grwHanning3, Mirror::None, false, 0 },
        { TDXWindowingtype::grwPhase, Mirror::None, true, 0 },
        { TDXWindowingtype::grwPhase2, Mirror::None, true, 0 },
        { TDXWindowingtype::grwPhase3, Mirror::None, true, 0 },
    };

    TEST(WindowShapes, everyShapeStaysWithinItsRangeMirrorsAsItShouldAndSaysWhetherItIsBipolar)
    {
        for (const ShapeCase& c : kShapes) {
            for (int length : { 100, 257, 1000 }) {
                std::vector<std::int32_t> t(static_cast<std::size_t>(length));
                const bool bipolar = FillWindow(c.type, t, kPeak);
                SCOPED_TRACE(std::string(kWindowTypeNames[static_cast<std::size_t>(c.type)])
                    + " length " + std::to_string(length));
                EXPECT_EQ(bipolar, c.bipolar);
                EXPECT_EQ(t[0], c.first);
                const std::int32_t low = c.bipolar ? -kPeak : 0;
                bool negative = false;
                for (std::int32_t v : t) {
                    EXPECT_GE(v, low);
                    EXPECT_LE(v, kPeak);
                    negative = negative || v < 0;
                }
                EXPECT_EQ(negative, c.bipolar);
                // Starting at 1 keeps j = length - i inside the table for the half-length mirror;
                // entry 0 is checked by its expected first value instead.
                for (int i = 1; c.mirror != Mirror::None && i < length; ++i) {
                    const int j = c.mirror == Mirror::AboutMiddle ? length - 1 - i : length - i;
                    // Within one step of rounding noise.
                    EXPECT_LE(std::abs(t[i] - t[j]), 1) << "entries " << i << " and " << j;
                }
            }
        }
    }

    TEST(WindowShapes, softRectangleOfFourRisesOverAQuarterAndCopiesItsEdgeBackwards)
    {
        // At 100 entries a quarter is 25: entries 0 to 24 rise, 24 to 75 hold the peak, and 76 to
        // 99 copy 24 back down to 1. That is a mirror about 50 rather than 49.5.
        const auto t = Window(TDXWindowingtype::grwSoftRect4, 100);
        for (int i = 1; i <= 24; ++i)
            EXPECT_GT(t[i], t[i - 1]) << "rising at " << i;
        for (int i = 24; i <= 75; ++i)
            EXPECT_EQ(t[i], kPeak) << "flat at " << i;
        for (int k = 0; k < 24; ++k)
            EXPECT_EQ(t[76 + k], t[24 - k]) << "entry " << 76 + k;
        EXPECT_GT(t[99], 0) << "the table ends on entry 1, not on 0";
    }

    TEST(WindowShapes, softRectangleWithoutRoomForARampIsFlat)
    {
        // At 16 entries both shapes fall back to a flat table holding the peak.
        for (auto type : { TDXWindowingtype::grwSoftRect32, TDXWindowingtype::grwSoftRect16 })
            EXPECT_EQ(Window(type, 16), std::vector<std::int32_t>(16, kPeak));
    }

    TEST(WindowShapes, hanningTwoAndThreeHoldThatManyBumpsEachStartingAtZero)
    {
        // Period 100 / 2 - 1 = 49: zeros at 0, 49 and 98, with a peak near the middle of each bump
        // at 24 and 73.
        const auto two = Window(TDXWindowingtype::grwHanning2, 100);
        for (int zero : { 0, 49, 98 })
            EXPECT_EQ(two[zero], 0) << "entry " << zero;
        EXPECT_GT(two[24], 32000);
        EXPECT_GT(two[73], 32000);

        // Period 300 / 3 - 1 = 99: zeros at 0, 99 and 198, peaks between.
        const auto three = Window(TDXWindowingtype::grwHanning3, 300);
        for (int zero : { 0, 99, 198, 297 })
            EXPECT_EQ(three[zero], 0) << "entry " << zero;
        for (int peak : { 49, 148, 247 })
            EXPECT_GT(three[peak], 32700) << "entry " << peak;
    }

    TEST(WindowShapes, hammingKeepsBothCoefficientsAtPointFourSix)
    {
        // With both coefficients at 0.46, the ends are 0.46 - 0.46 = 0, and the middle of 101
        // entries is 0.92 of the peak.
        const auto t = Window(TDXWindowingtype::grwHamming, 101);
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[50], 30146); // 0.92 * 32767, rounded
    }

    TEST(WindowShapes, phaseWindowsSwingAroundZeroWithOneSignChangePerHalfPeriod)
    {
        // Shape n is reached by counting from grwPhase in enum order, so the three phase shapes
        // must stay adjacent.
        for (int n = 1; n <= 3; ++n) {
            const auto type = static_cast<TDXWindowingtype>(
                static_cast<int>(TDXWindowingtype::grwPhase) + n - 1);
            const auto t = Window(type, 1000);
            const double sum = std::accumulate(t.begin(), t.end(), 0.0);
            // An even swing around zero sums to nearly nothing: within 1 % of peak × length.
            EXPECT_LT(std::abs(sum), 0.01 * kPeak * 1000) << "n = " << n;
            int changes = 0;
            int sign = 0; // of the last entry that was not zero
            for (std::int32_t v : t) {
                const int s = (v > 0) - (v < 0);
                // Zero entries keep the last sign, so a crossing that passes through zero counts
                // once. Shape n is expected to change sign 2n - 1 times.
                changes += s != 0 && sign != 0 && s != sign;
                sign = s != 0 ? s : sign;
            }
            EXPECT_EQ(changes, 2 * n - 1) << "n = " << n;
        }
    }

    TEST(WindowShapes, theShapePeaksAtTheLevelItIsGiven)
    {
        // The peak argument scales the shape: a sharp rectangle holds 1023 throughout, and an
        // odd-length Hanning reaches exactly 1023 at its middle entry 50.
        const auto t = Window(TDXWindowingtype::grwSharpRect, 16, 1023);
        EXPECT_EQ(t, std::vector<std::int32_t>(16, 1023));
        const auto hanning = Window(TDXWindowingtype::grwHanning, 101, 1023);
        EXPECT_EQ(hanning[50], 1023);
    }

} // namespace
} // namespace nd
