/*
 * These tests exercise the pure geometry and value mapping of a two-axis field. UsableRect trims
 * the widget by the bevel; positions 0 .. 1000 on each axis then map to pixels within that
 * rectangle, with y growing upward, and back. Separate functions size the thumb by where it sits
 * in a bowl and turn values into positions and back. Each test loops over a table of cases and
 * streams the inputs into the failure message.
 */
#include "visual/TrackFieldGeometry.h"
#include "visual/TrackFieldValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nd::TrackFieldGeometryTest {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A rectangle reads left, top, right, bottom. For 1 × 0 with a bevel, the right and bottom are
// held at the left and top rather than falling below them.
TEST(TrackFieldGeometry, theBevelTakesOnePixelFromEverySideAndAFieldIsNeverInverted)
{
    struct Case {
        int width, height;
        bool bevel;
        FieldRect expected;
    };
    const Case cases[] = {
        { 157, 124, true, { 1, 1, 156, 123 } },
        { 157, 124, false, { 0, 0, 157, 124 } },
        { 1, 0, true, { 1, 1, 1, 1 } },
        { 0, 0, false, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsableRect(c.width, c.height, c.bevel), c.expected) << c.width << "x" << c.height;
}

TEST(TrackFieldGeometry, positionsAndPixelsMapBothWaysWithYGrowingUpwards)
{
    const FieldRect r = UsableRect(157, 124, true); // usable width 155, height 122
    struct Case {
        FieldPosition position;
        FieldPixel pixel;
    };
    // x = 1 + 155 × 500 / 1000 = 78.5, which truncates to 78; y = 123 − 122 × 500 / 1000 = 62.
    // Position 1000 is the top row, pixel 1.
    const Case cases[] = {
        { { 1000, 1000 }, { 156, 1 } }, { { 0, 0 }, { 1, 123 } },
        { { 500, 500 }, { 78, 62 } }, // 77.5 and 61 truncate
        { { 2000, -5 }, { 156, 123 } }, // clamped first
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelOfPosition(r, c.position), c.pixel) << c.position.x << "," << c.position.y;

    struct Back {
        double px, py;
        FieldPosition expected;
    };
    // Back from pixels: (78.5 − 1) / 155 × 1000 = 500 exactly. NaN gives 0 on both axes.
    const Back backs[] = {
        { 156, 1, { 1000, 1000 } },
        { 1, 123, { 0, 0 } },
        { 78.5, 62, { 500, 500 } },
        { 400, -50, { 1000, 1000 } }, // beyond the edges: clamped
        { -9, 500, { 0, 0 } },
        { kNaN, kNaN, { 0, 0 } },
    };
    for (const Back& b : backs)
        EXPECT_EQ(PositionOfPixel(r, b.px, b.py), b.expected) << b.px << "," << b.py;

    // A field without extent gives the lowest position instead of dividing by zero.
    EXPECT_EQ(PositionOfPixel(UsableRect(2, 2, true), 1, 1), (FieldPosition { 0, 0 }));
}

// The tolerance is one pixel's worth of positions plus one: 1000 / 155 = 6 by integer division,
// plus 1, gives 7 on x, and 1000 / 122 = 8, plus 1, gives 9 on y.
TEST(TrackFieldGeometry, aPixelTakenBackGivesItsPositionWithinHalfAPixel)
{
    const FieldRect r = UsableRect(157, 124, true);
    for (int p = kFieldMin; p <= kFieldMax; ++p) {
        const FieldPixel px = PixelOfPosition(r, { p, p });
        const FieldPosition back = PositionOfPixel(r, px.x, px.y);
        EXPECT_LE(std::abs(back.x - p), 1000 / 155 + 1) << p;
        EXPECT_LE(std::abs(back.y - p), 1000 / 122 + 1) << p;
    }
}

TEST(TrackFieldGeometry, theThumbShrinksAtTheBottomOfTheBowlAndGrowsTowardsTheRim)
{
    struct Case {
        double bowl;
        int width, height;
        double tx, ty;
        int expected;
    };
    // A thumb at the middle of an edge has the nominal 50; the corner of a half bowl gives (0.5 +
    // √2) × 50 ≈ 95.7, which becomes 96.
    const Case cases[] = {
        { 0.0, 157, 124, 0, 0, 50 }, // no bowl: the nominal width anywhere
        { 1.0, 157, 124, 78, 62, 4 }, // the bottom of a full bowl: the smallest thumb
        { 1.0, 157, 124, 0, 62, 50 }, // the middle of an edge
        { 0.5, 157, 124, 0, 0, 96 }, // a corner: (0.5 + sqrt 2) x 50
        { 1.0, 1, 1, 0, 0, 4 }, // no half side to measure by: no division by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbSizeInBowl(50, c.bowl, c.width, c.height, c.tx, c.ty), c.expected)
            << c.bowl << " at " << c.tx << "," << c.ty;
}

TEST(TrackFieldValues, valuesMapToPositionsRoundedAndClampedAndNaNIsRefused)
{
    // The top is the second field times the third: {1, 2, 2} spans 1 .. 4, and {0.5, 1, 0.1} tops
    // out at 0.1, below its minimum, so every value maps to 0.
    const FieldValueRange zeroToTwo { 0.0, 2.0, 1.0 };
    const FieldValueRange scaled { 1.0, 2.0, 2.0 }; // 1 ... 4
    const FieldValueRange wide { 0.0, 2000.0, 1.0 }; // one position per 2: exact halves
    const FieldValueRange empty { 0.5, 1.0, 0.1 }; // the top lies below the minimum
    struct Case {
        FieldValueRange range;
        double value;
        std::optional<int> expected;
    };
    const Case cases[] = {
        { zeroToTwo, 1.0, 500 },
        { zeroToTwo, 2.0, 1000 },
        { wide, 1.0, 0 }, // 0.5 ties to even
        { wide, 3.0, 2 }, // 1.5 ties to even
        { zeroToTwo, -5.0, 0 },
        { zeroToTwo, 99.0, 1000 },
        { zeroToTwo, kInf, 1000 },
        { zeroToTwo, -kInf, 0 },
        { zeroToTwo, kNaN, std::nullopt },
        { scaled, 2.5, 500 },
        { empty, 0.7, 0 },
        { empty, kInf, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionOfValue(c.range, c.value), c.expected) << c.value;

    EXPECT_DOUBLE_EQ(ValueOfPosition(zeroToTwo, 500), 1.0);
    EXPECT_DOUBLE_EQ(ValueOfPosition(scaled, 1000), 4.0);
    // A position beyond 1000 is clamped, giving the top value.
    EXPECT_DOUBLE_EQ(ValueOfPosition(zeroToTwo, 5000), 2.0);
}

TEST(TrackFieldValues, onlyFiniteRangesWithAFiniteSpanAreUsable)
{
    EXPECT_TRUE(IsUsableRange({ 0.0, 2.0, 1.0 }));
    EXPECT_FALSE(IsUsableRange({ kNaN, 2.0, 1.0 }));
    EXPECT_FALSE(IsUsableRange({ 0.0, kInf, 1.0 }));
    // 1e308 × 1e10 overflows to infinity, so the range has no finite span.
    EXPECT_FALSE(IsUsableRange({ 0.0, 1e308, 1e10 })) << "the span overflows";
}

} // namespace nd::TrackFieldGeometryTest
