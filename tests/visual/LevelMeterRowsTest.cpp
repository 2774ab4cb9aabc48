// The meter's rows: the bar's rise and fall, the hold line, the trigger mark, and the rows a
// repaint has to touch.
#include "visual/LevelMeterRows.h"

#include <gtest/gtest.h>

#include <string>

namespace nd {
namespace level_meter_rows_test {

    // This is the same 136 px, border 2, −60..+10 dB meter as the row tests. So 0 dB is row 57, −3
    // dB row 54, −6 dB row 51, −20 dB row 38 and −40 dB row 19.
    const DbRows kInputMeter { 136, 2, -60.0, 10.0 };
    constexpr MeterColours kColours { 0x00FF00, 0x004000, 0x0000FF, 0x000040 };

    // The colour row a of the input meter should have (warning at 0 dB: rows 57 and up).
    TColor Wanted(int a, bool lit)
    {
        // Rows 57 and up lie at or above 0 dB, the warning level passed to UpdateRows below.
        return a >= 57 ? (lit ? kColours.litWarning : kColours.darkWarning)
                       : (lit ? kColours.litLow : kColours.darkLow);
    }

    // "#" for a lit row, "." for a dark one, bottom row first.
    std::string Picture(const MeterMarks& marks, int rows)
    {
        std::string s;
        for (int a = 0; a < rows; ++a)
            s += MeterRowLit(a, marks) ? '#' : '.';
        return s;
    }

    // Marks are the peak row, the hold row and the trigger row, then whether the hold line and the
    // trigger mark are shown. With the mark shown and the hold below it, rows from the peak up to
    // the mark light, starting at row 0 in silence. Once the hold reaches the mark, only the rows
    // from the mark up to the hold light.
    TEST(MeterRowLit, theBarTheHoldLineAndTheTriggerMark)
    {
        const struct {
            const char* what;
            MeterMarks marks;
            const char* picture;
        } cases[] = {
            { "bar and hold line", { 2, 5, kNoRow, true, false }, "###..#..." },
            { "hold hidden", { 2, 5, kNoRow, false, false }, "###......" },
            { "silence", { kNoRow, kNoRow, kNoRow, true, false }, "........." },
            { "hold under the mark: peak up to the mark shows the distance missing",
                { 2, 3, 6, false, true }, "..#####.." },
            { "hold past the mark: below dark, the mark up to the hold lit",
                { 2, 7, 6, false, true }, "......##." },
            { "hold on the mark", { 1, 6, 6, false, true }, "......#.." },
            { "mark shown while silent", { kNoRow, kNoRow, 6, false, true }, "#######.." },
        };
        for (const auto& c : cases)
            EXPECT_EQ(Picture(c.marks, 9), c.picture) << c.what;
    }

    TEST(LevelMeterRows, theBarJumpsUpAtOnceFallsByTheDecayAndTheHoldStays)
    {
        LevelMeterRows m;
        // Tick returns whether anything on screen changed; the first tick reports a change so the
        // empty meter gets drawn.
        EXPECT_TRUE(m.Tick(kNoRow, kNoRow, kNoRow, 1)) << "the first tick draws the empty meter";
        EXPECT_FALSE(m.Tick(kNoRow, kNoRow, kNoRow, 1)) << "nothing moved";

        const int zeroDb = kInputMeter.RowOfDb(0.0);
        EXPECT_TRUE(m.Tick(zeroDb, zeroDb, kNoRow, 1));
        EXPECT_EQ(m.Marks().peak, 57) << "silence to 0 dB lights the bar at once";
        const int quiet = kInputMeter.RowOfDb(-40.0);
        // Each tick lowers the bar by the decay, here one row, so it goes from 57 to 47 after ten
        // ticks while the hold row stays on the hold level.
        for (int tick = 1; tick <= 10; ++tick) {
            EXPECT_TRUE(m.Tick(quiet, zeroDb, kNoRow, 1));
            EXPECT_EQ(m.Marks().peak, 57 - tick) << "one row per tick, tick " << tick;
            EXPECT_EQ(m.Marks().hold, 57) << "the hold line stays with the hold level";
        }
        // At decay 3 the 28 rows from 47 down to 19 take ten ticks; after that the bar stays on
        // the current level.
        for (int tick = 0; tick < 40; ++tick)
            m.Tick(quiet, quiet, kNoRow, 3);
        EXPECT_EQ(m.Marks().peak, quiet) << "the bar rests on the current level";

        // The bar is on row 19 here; even the largest int decay must leave it at kNoRow.
        m.Tick(kNoRow, kNoRow, kNoRow, 2147483647);
        EXPECT_EQ(m.Marks().peak, kNoRow) << "the largest decay empties the bar without overflow";
    }

    TEST(LevelMeterRows, aMovedTriggerMarkRedrawsOnlyWhileItIsShown)
    {
        LevelMeterRows m;
        m.Tick(10, 10, 20, 1);
        // A trigger row that is not shown does not count as a change.
        EXPECT_FALSE(m.Tick(10, 10, 30, 1)) << "a hidden mark moving changes nothing on screen";
        m.SetTriggerShow(true);
        EXPECT_TRUE(m.Tick(10, 10, 30, 1));
        EXPECT_EQ(m.Marks().trigger, 30);
        EXPECT_FALSE(m.Tick(10, 10, 30, 1));
    }

    // -3 dB mark, held level -20 dB: the peak up to the mark is lit; once the held level passes
    // the mark, the rows below it go dark and those from the mark to the held level light.
    TEST(LevelMeterRows, theTriggerMarkShowsTheDistanceToTheThresholdUntilTheHoldPassesIt)
    {
        LevelMeterRows m;
        m.SetHoldShow(false);
        m.SetTriggerShow(true);
        const int mark = kInputMeter.RowOfDb(-3.0);
        const int held = kInputMeter.RowOfDb(-20.0);
        // The level is held at −20 dB (row 38) under the −3 dB mark (row 54), so rows 38..54
        // light. At +3 dB (row 59) the hold has passed the mark, so rows 54..59 light, with those
        // at row 57 and up in the warning colour.
        m.Tick(held, held, mark, 1);
        m.UpdateRows(kInputMeter, 0.0, kColours);
        for (int a = 0; a < kInputMeter.RowCount(); ++a) {
            EXPECT_EQ(m.DrawnColour(a), Wanted(a, a >= held && a <= mark)) << "row " << a;
        }

        const int loud = kInputMeter.RowOfDb(3.0);
        m.Tick(loud, loud, mark, 1);
        m.UpdateRows(kInputMeter, 0.0, kColours);
        for (int a = 0; a < kInputMeter.RowCount(); ++a) {
            EXPECT_EQ(m.DrawnColour(a), Wanted(a, a >= mark && a <= loud)) << "row " << a;
        }
    }

    TEST(LevelMeterRows, aRepaintTouchesOnlyTheRowsWhoseColourChanged)
    {
        LevelMeterRows m;
        m.Tick(kInputMeter.RowOfDb(-6.0), kNoRow, kNoRow, 1);
        EXPECT_EQ(m.UpdateRows(kInputMeter, 0.0, kColours).size(), 66u)
            << "the first pass paints all";
        EXPECT_TRUE(m.UpdateRows(kInputMeter, 0.0, kColours).empty());

        m.Tick(kNoRow, kInputMeter.RowOfDb(-6.0), kNoRow, 2); // bar 51 -> 49, hold line on 51
        const std::vector<int> changed = m.UpdateRows(kInputMeter, 0.0, kColours);
        EXPECT_EQ(changed, (std::vector<int> { 50 })) << "51 stays lit as the hold line";

        MeterColours other = kColours;
        other.darkWarning = 0x111111;
        // Only rows 57..65 use the dark warning colour, and all of them are dark here.
        EXPECT_EQ(m.UpdateRows(kInputMeter, 0.0, other).size(), 9u) << "the 9 warning rows";

        // After ForgetDrawn every row counts as changed again.
        m.ForgetDrawn();
        EXPECT_EQ(m.UpdateRows(kInputMeter, 0.0, other).size(), 66u);
    }

} // namespace level_meter_rows_test
} // namespace nd
