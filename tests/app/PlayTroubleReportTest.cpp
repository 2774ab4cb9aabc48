/*
 * Checks the text that reports trouble during play, built from the counters in DeviceTrouble.
 * TroubleCountsText names the skipped cycles, xruns and device errors in that order, each in the
 * singular or the plural. Poll returns a line only when the counts grew since the last line and at
 * least a second has passed; it prints the play time given as its second argument. Summary adds
 * block-time figures against the per-block budget passed in, or says no block was computed. Only
 * trouble noted after the report is constructed counts.
 */
#include "app/PlayTroubleReport.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    using namespace std::chrono_literals;

    TEST(PlayTroubleReport, countsAreNamedInTheSingularAndThePlural)
    {
        EXPECT_EQ(TroubleCountsText({ 1, 2, 0 }),
            "1 skipped cycle (load guard), 2 xruns, 0 device errors");
        EXPECT_EQ(TroubleCountsText({ 0, 1, 1 }),
            "0 skipped cycles (load guard), 1 xrun, 1 device error");
    }

    TEST(PlayTroubleReport, aLineComesWhenTroubleGrowsAtMostOnceASecond)
    {
        DeviceTrouble trouble;
        // This xrun happens before the report takes its starting point, so every count begins at
        // 0.
        trouble.NoteXrun(); // before playing: not counted
        PlayTroubleReport report(trouble);
        const auto t0 = PlayTroubleReport::Clock::now();
        EXPECT_EQ(report.Poll(t0, 0.0), "") << "nothing happened";

        trouble.NoteXrun();
        EXPECT_EQ(report.Poll(t0 + 100ms, 0.1),
            "nimbulodovo: trouble at 0.1 s: so far 0 skipped cycles (load guard), 1 xrun, 0 "
            "device errors");
        trouble.NoteSkippedCycle();
        trouble.NoteDeviceError();
        // The counts grew, but only 500 ms have passed since the line at 100 ms, so nothing is
        // printed until 1100 ms.
        EXPECT_EQ(report.Poll(t0 + 600ms, 0.6), "") << "within a second of the last line";
        EXPECT_EQ(report.Poll(t0 + 1100ms, 1.1),
            "nimbulodovo: trouble at 1.1 s: so far 1 skipped cycle (load guard), 1 xrun, 1 "
            "device error");
        // Four seconds later the counts are the same as at 1.1 s, so the elapsed time alone brings
        // no line.
        EXPECT_EQ(report.Poll(t0 + 5s, 5.0), "") << "no news";
    }

    TEST(PlayTroubleReport, theSummaryGivesTheCountsAndTheBlockTimesAgainstTheBudget)
    {
        DeviceTrouble trouble;
        PlayTroubleReport report(trouble);
        EXPECT_EQ(report.Summary(21.33),
            "nimbulodovo: 0 skipped cycles (load guard), 0 xruns, 0 device errors; no block was "
            "computed");
        for (int i = 0; i < 100; ++i)
            trouble.BlockTimes().Add(i == 0 ? 9000000 : 2000000);
        trouble.NoteXrun();
        EXPECT_EQ(report.Summary(21.33),
            "nimbulodovo: 0 skipped cycles (load guard), 1 xrun, 0 device errors; block time "
            "median 1.96 ms, p99 1.96 ms, max 9.00 ms of 21.33 ms per block");
    }

} // namespace
} // namespace nd
