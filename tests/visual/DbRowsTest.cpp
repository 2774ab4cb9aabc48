// The row geometry of the level family and its range rules.
#include "visual/DbRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nd {
namespace db_rows_test {

    // The input meter of the level window: 136 px high, border 2, -60 .. +10 dB.
    const DbRows kInputMeter { 136, 2, -60.0, 10.0 };

    // The 132 px left inside a 2 px border at top and bottom hold 66 rows of a line and a gap
    // each: row 0 sits on y = 133 and each row up is 2 px higher.
    TEST(DbRows, theInputMeterHas66RowsFromTheBottomLineUp)
    {
        EXPECT_EQ(kInputMeter.RowCount(), 66);
        EXPECT_EQ(kInputMeter.RowY(0), 133) << "row 0 is the lowest line inside the border";
        EXPECT_EQ(kInputMeter.RowY(65), 3);
        EXPECT_EQ(kInputMeter.RowY(1) - kInputMeter.RowY(0), -2) << "a line and a gap per row";
    }

    // A level maps to round(66 × (dB + 60) / 70). For example, −6 dB gives 50.91, so row 51, and
    // −60.5 dB gives −0.47, so row 0. Levels above the range stop at 66, one past the top row 65.
    // Silence, −inf and NaN give kNoRow.
    TEST(DbRows, levelsMapToRowsAndBack)
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        const struct {
            double dB;
            int row;
        } cases[] = {
            { 0.0, 57 }, // 66 * 60 / 70 = 56.57
            { -6.0, 51 }, // 50.91
            { -60.0, 0 },
            { 10.0, 66 },
            { -60.5, 0 }, // less than half a row below the range
            { -192.0, kNoRow }, // silence
            { 300.0, 66 }, // far above: the bar tops out, it never has to fall from row 283
            { inf, 66 },
            { -inf, kNoRow },
            { std::nan(""), kNoRow },
        };
        for (const auto& c : cases)
            EXPECT_EQ(kInputMeter.RowOfDb(c.dB), c.row) << c.dB << " dB";

        EXPECT_LT(kInputMeter.DbOfRow(56), 0.0);
        EXPECT_GE(kInputMeter.DbOfRow(57), 0.0) << "rows 57 .. 65 are at or above 0 dB";
        EXPECT_DOUBLE_EQ(kInputMeter.DbOfRow(0), -60.0);
        // Going back from a row to a level, row 33 gives −60 + 33 × 70 / 66 = −25 dB, row 56 gives
        // −0.61 dB and row 57 gives +0.45 dB.
        EXPECT_DOUBLE_EQ(kInputMeter.DbOfRow(33), -25.0);
    }

    TEST(DbRows, anEmptyRangeOrNoRoomLeavesEveryLevelOnNoRow)
    {
        const DbRows empty { 136, 2, -6.0, -6.0 };
        for (double dB : { -100.0, -6.0, 0.0, 40.0 })
            EXPECT_EQ(empty.RowOfDb(dB), kNoRow) << dB;

        // A height of 3 minus a 2 px border on each side is negative, so there are no rows and
        // DbOfRow answers 0.
        const DbRows tooSmall { 3, 2, -60.0, 10.0 };
        EXPECT_EQ(tooSmall.RowCount(), 0) << "a border wider than half the height leaves no rows";
        EXPECT_EQ(tooSmall.DbOfRow(0), 0.0);
    }

    TEST(DbRange, anEndSetPastTheOtherMovesItAlongAndNonsenseIsRefused)
    {
        // Setting one end onto or past the other pushes that other end along and keeps the range 1
        // dB wide. For example, max −100 puts min at −101.
        DbRange r(-96.0, 40.0);
        EXPECT_TRUE(r.SetMax(-100.0));
        EXPECT_EQ(r.Min(), -101.0);
        EXPECT_TRUE(r.SetMin(0.0));
        EXPECT_EQ(r.Max(), 1.0);
        EXPECT_TRUE(r.SetMax(0.0)) << "an equal end would leave an empty range";
        EXPECT_EQ(r.Min(), -1.0);
        EXPECT_FALSE(r.SetMax(0.0)) << "an unchanged value is no change";
        EXPECT_FALSE(r.SetMin(std::nan("")));
        EXPECT_FALSE(r.SetMax(std::numeric_limits<double>::infinity()));
        EXPECT_EQ(r.Min(), -1.0);
        EXPECT_EQ(r.Max(), 0.0);
    }

} // namespace db_rows_test
} // namespace nd
