/*
 * Turns the device's trouble counters into text for the play loop. Counts are kept relative to a
 * snapshot taken in the constructor. Poll gives a line only when they changed, and at most once
 * per kLineInterval. Summary adds block-time statistics, converted from nanoseconds to
 * milliseconds.
 */
#include "app/PlayTroubleReport.h"

#include <cstdio>

namespace nd {
namespace {

    std::string Count(std::uint64_t n, const char* one, const char* many)
    {
        // Singular only for exactly one: "1 xrun", but "0 xruns" and "2 xruns".
        return std::to_string(n) + " " + (n == 1 ? one : many);
    }

    double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1.0e6; }

} // namespace

std::string TroubleCountsText(const DeviceTroubleCounts& counts)
{
    return Count(counts.skippedCycles, "skipped cycle", "skipped cycles") + " (load guard), "
        + Count(counts.xruns, "xrun", "xruns") + ", "
        + Count(counts.deviceErrors, "device error", "device errors");
}

PlayTroubleReport::PlayTroubleReport(const DeviceTrouble& trouble)
    : trouble_(trouble)
    , start_(trouble.Counts())
{
}

DeviceTroubleCounts PlayTroubleReport::Since() const
{
    // Each count is the difference from the snapshot start_, so trouble from before this report
    // began is left out.
    const DeviceTroubleCounts now = trouble_.Counts();
    return { now.skippedCycles - start_.skippedCycles, now.xruns - start_.xruns,
        now.deviceErrors - start_.deviceErrors };
}

std::string PlayTroubleReport::Poll(Clock::time_point now, double secondsPlaying)
{
    const DeviceTroubleCounts counts = Since();
    // No line when nothing changed since the last line, or when that line is younger than
    // kLineInterval; the first line never waits, because lastLine_ starts empty. Held-back changes
    // are not lost: reported_ moves only when a line is given, so the next Poll after the interval
    // reports them.
    if (counts == reported_ || (lastLine_ && now - *lastLine_ < kLineInterval))
        return {};
    reported_ = counts;
    lastLine_ = now;
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", secondsPlaying);
    return "nimbulodovo: trouble at " + std::string(at) + " s: so far " + TroubleCountsText(counts);
}

std::string PlayTroubleReport::Summary(double blockBudgetMs) const
{
    std::string text = "nimbulodovo: " + TroubleCountsText(Since()) + "; ";
    const BlockTimeSummary times = trouble_.BlockTimes().Summarize();
    // With no block timed, the median and percentiles would mean nothing, so the summary ends
    // here.
    if (times.blocks == 0)
        return text + "no block was computed";
    char line[160];
    std::snprintf(line, sizeof line,
        "block time median %.2f ms, p99 %.2f ms, max %.2f ms of %.2f ms per block",
        Ms(times.medianNs), Ms(times.p99Ns), Ms(times.maxNs), blockBudgetMs);
    return text + line;
}

} // namespace nd
