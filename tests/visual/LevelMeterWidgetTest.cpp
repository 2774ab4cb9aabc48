// The level meter as a performer sees it: the rows a level lights, the bar falling back under the
// hold line, the trigger mark, and a meter following a real peak node through a real hub.
#include "engine/LevelFunctions.h"
#include "engine/TzmDXMessager.h"
#include "nodes/OfflineGraph.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "support/SignalMeasures.h"
#include "support/WidgetProbes.h"
#include "visual/QtColor.h"
#include "visual/TzmDXdBLevelMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace nd::test {
namespace level_meter_widget_test {

    // The input meter of the level window, asking a peak node on the hub for its levels.
    struct InputMeter {
        // The meter gets the same 136 px height, 2 px border and −60..+10 dB range as the row
        // tests, so those row numbers hold here. Its ask messages carry the names the peak node
        // answers to. The window is shown because a hidden meter neither asks nor draws.
        InputMeter()
        {
            meter->setGeometry(0, 0, 17, 136);
            meter->SetzmDXBoarder(2);
            meter->SetzmDXdBMin(-60);
            meter->SetzmDXdBMax(10);
            meter->SetzmDXMessageAskPeakLeveldB("M_GET_PeakLeveldBInL");
            meter->SetzmDXMessageAskHoldLeveldB("M_GET_HoldLeveldBInL");
            meter->zmDXMessagerLink().SetMessager(&hub);
            peak->SetzmDXMessageGetPeakLeveldB("M_GET_PeakLeveldBInL");
            peak->SetzmDXMessageGetHoldLeveldB("M_GET_HoldLeveldBInL");
            peak->zmDXMessagerLink().SetMessager(&hub);
            window.resize(40, 150);
            window.show();
        }
        void Levels(double peakDb, double holdDb)
        {
            // These calls only change what the node would answer; the meter sees them at the next
            // tick.
            peak->SetzmDXPeakLeveldB(peakDb);
            peak->SetzmDXHoldLeveldB(holdDb);
        }
        // "#" for a row in its lit colour, "." dark, "?" anything else, bottom row first; each row
        // probed in the middle of its line, and the gap above it must show the background.
        std::string Picture()
        {
            const QImage image = Grab(window);
            std::string s;
            for (int a = 0; a < meter->RowCount(); ++a) {
                const int y = meter->RowY(a);
                const bool warning = meter->DbOfRow(a) >= meter->zmDXdbWarning();
                const QColor lit = ToQColor(warning ? meter->zmDXColor2() : meter->zmDXColor1());
                const QColor dark
                    = ToQColor(warning ? meter->zmDXColor2Back() : meter->zmDXColor1Back());
                // x = 8 is the middle of the 17 px wide meter, and the pixel just above each row's
                // y is that row's gap.
                s += PixelIs(image, 8, y, lit) ? '#' : PixelIs(image, 8, y, dark) ? '.' : '?';
                EXPECT_TRUE(PixelIs(image, 8, y - 1, ToQColor(meter->zmDXBackGroundColor())))
                    << "gap above row " << a;
            }
            return s;
        }

        // Declaration order matters: form exists before the hub and the node are built with it,
        // and window exists before the meter placed in it. Members are destroyed in reverse order.
        Component form { nullptr };
        TzmDXMessager hub { &form };
        TzmDXAnalysePeak* peak = new TzmDXAnalysePeak(&form);
        QWidget window;
        TzmDXdBLevelMeter* meter = new TzmDXdBLevelMeter(nullptr, &window);
    };

    // For example, Rows(52, 14) is rows 0..51 lit and 52..65 dark.
    std::string Rows(int lit, int dark) { return std::string(lit, '#') + std::string(dark, '.'); }

    TEST(LevelMeterWidget, minusSixDbLightsTheBottom52RowsAndTheWarningRowsStayDark)
    {
        InputMeter m;
        // −6 dB is row 51, hence 52 lit rows; the warning rows from 57 up stay dark.
        m.Levels(-6.0, -6.0);
        BroadcastTick(m.hub);
        EXPECT_EQ(m.meter->zmDXPeakLeveldB(), m.peak->zmDXPeakLeveldB()) << "the node answered";
        EXPECT_EQ(m.Picture(), Rows(52, 14)) << "rows 0 .. 51";
        const QImage image = Grab(m.window);
        // y = 101 is row 16 (133 − 2 × 16). Columns 0–1 and 15–16 are the 2 px side border, so
        // columns 1 and 15 show the background and columns 2 and 14 show the bar's outer columns.
        EXPECT_TRUE(PixelIs(image, 1, 101, Qt::black)) << "the border stays clear";
        EXPECT_TRUE(PixelIs(image, 15, 101, Qt::black));
        EXPECT_TRUE(PixelIs(image, 2, 101, ToQColor(m.meter->zmDXColor1())));
        EXPECT_TRUE(PixelIs(image, 14, 101, ToQColor(m.meter->zmDXColor1())));
    }

    TEST(LevelMeterWidget, afterTheLevelDropsTheBarFallsARowPerTickUnderTheHoldLine)
    {
        InputMeter m;
        m.Levels(0.0, 0.0);
        BroadcastTick(m.hub);
        EXPECT_EQ(m.Picture(), Rows(58, 8)) << "0 dB lights rows 0 .. 57 at once";
        m.Levels(-40.0, 0.0);
        for (int tick = 0; tick < 5; ++tick)
            BroadcastTick(m.hub);
        // After five ticks at decay 1, rows 0..52 are lit, rows 53..56 are dark, the hold line is
        // lit on row 57 and rows 58..65 are dark.
        EXPECT_EQ(m.Picture(), Rows(53, 4) + "#" + Rows(0, 8)) << "bar at row 52, hold on 57";

        m.meter->SetzmDXDecay(3);
        m.Levels(-40.0, -40.0);
        for (int tick = 0; tick < 3; ++tick)
            BroadcastTick(m.hub);
        // The hold moves down to row 19, inside the lit bar, so no separate line shows.
        EXPECT_EQ(m.Picture(), Rows(44, 22)) << "three rows a tick: 52 -> 43, hold with the level";
    }

    TEST(LevelMeterWidget, aTickRepaintsOnlyTheRowsThatChanged)
    {
        InputMeter m;
        // kNoLevelDb as the hold level leaves no hold line, so only the bar changes rows.
        m.Levels(-6.0, kNoLevelDb);
        BroadcastTick(m.hub);
        // The grab makes the meter paint, so the rows drawn first are already counted in the
        // baseline.
        m.Picture();
        const auto settled = m.meter->RowsPainted();
        BroadcastTick(m.hub);
        EXPECT_EQ(m.meter->RowsPainted(), settled) << "nothing moved, nothing painted";
        m.Levels(-60.0, kNoLevelDb);
        // −60 dB is row 0, but the bar only falls by the decay, from 51 to 50, so one row changes.
        BroadcastTick(m.hub);
        EXPECT_EQ(m.meter->RowsPainted(), settled + 1) << "the bar fell one row";
        EXPECT_EQ(m.Picture(), Rows(51, 15));
        EXPECT_EQ(m.meter->RowsPainted(), settled + 1) << "showing the picture paints no row again";

        m.meter->SetzmDXColor1(0x00FF00);
        EXPECT_EQ(m.Picture(), Rows(51, 15)) << "a new colour shows";
        // A new lit colour below the warning repaints the 51 lit rows 0..50 and none of the dark
        // ones.
        EXPECT_EQ(m.meter->RowsPainted(), settled + 1 + 51) << "on the lit rows below the warning";
    }

    // The small meter beside the input meter: no hold line, the trigger node's threshold marked.
    TEST(LevelMeterWidget, theTriggerMarkShowsTheDistanceToTheThresholdUntilTheHoldPassesIt)
    {
        InputMeter m;
        m.meter->SetzmDXHoldLevelShow(false);
        m.meter->SetzmDXTriggerLevelShow(true);
        m.meter->SetzmDXMessageTriggerLeveldB("M_TriggerLeveldBC");
        TDXMsg threshold = MakeMsg("M_TriggerLeveldBC");
        threshold.dBValue = -3.0;
        // The threshold arrives as a broadcast carrying dBValue under the trigger message name;
        // the meter does not ask for it.
        m.hub.Broadcast(nullptr, "ALL", threshold);
        EXPECT_EQ(m.meter->zmDXTriggerLeveldb(), -3.0);

        m.Levels(-20.0, -20.0); // rows 38, mark on row 54
        BroadcastTick(m.hub);
        // Rows 38..54 light, the 17 rows from the held level up to the mark.
        EXPECT_EQ(m.Picture(), Rows(0, 38) + Rows(17, 11));
        m.Levels(3.0, 3.0); // row 59
        BroadcastTick(m.hub);
        // The hold on row 59 has passed the mark, so rows 54..59 light.
        EXPECT_EQ(m.Picture(), Rows(0, 54) + Rows(6, 6));
    }

    TEST(LevelMeterWidget, aHiddenMeterNeitherAsksNorDraws)
    {
        InputMeter m;
        m.window.hide();
        m.Levels(-6.0, -6.0);
        BroadcastTick(m.hub);
        // The hidden meter never asked, so its level still reads kNoLevelDb.
        EXPECT_EQ(m.meter->zmDXPeakLeveldB(), kNoLevelDb);
        m.window.show();
        BroadcastTick(m.hub);
        EXPECT_EQ(m.Picture(), Rows(52, 14)) << "shown again, the current level at the next tick";
    }

    TEST(LevelMeterWidget, followsAPeakNodeMeasuringARenderedTone)
    {
        InputMeter m;
        OfflineGraph graph;
        graph.SetSources({ Sine(441.0, 44100, 4410, 16384.0) }); // -6.02 dB
        // The node that answers is the one in the rendered graph; the fixture's leaves the hub.
        m.peak->zmDXMessagerLink().SetMessager(nullptr);
        // The rendered node answers under the same message names the meter asks with.
        auto* node = graph.Add<TzmDXAnalysePeak>("PeakInL", { "In0" });
        node->SetzmDXMessageGetPeakLeveldB("M_GET_PeakLeveldBInL");
        node->SetzmDXMessageGetHoldLeveldB("M_GET_HoldLeveldBInL");
        node->zmDXMessagerLink().SetMessager(&m.hub);
        graph.Output("PeakInL", 0);
        graph.Render(4410);

        BroadcastTick(m.hub);
        // 16384 of a 32767 full scale is about −6.02 dB, which is row 51, so 52 rows light as for
        // −6 dB.
        EXPECT_NEAR(m.meter->zmDXPeakLeveldB(), LevelToDb(16384, 32767), 0.01);
        EXPECT_EQ(m.Picture(), Rows(52, 14));
    }

} // namespace level_meter_widget_test
} // namespace nd::test
