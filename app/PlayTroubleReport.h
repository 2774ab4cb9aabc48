// What --play tells the performer about trouble on the device: a line while playing whenever
// cycles were skipped by the load guard, xruns happened or the device failed (at most one line a
// second), and a summary at the end with the compute time per block.
// Thread: GUI (the --play loop); reads counters that the device's audio thread writes.
#pragma once

#include "engine/DeviceTrouble.h"

#include <chrono>
#include <optional>
#include <string>

namespace nd {

// "1 skipped cycle (load guard), 2 xruns, 0 device errors".
std::string TroubleCountsText(const DeviceTroubleCounts& counts);

class PlayTroubleReport {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kLineInterval { 1 };

    // Counts from what trouble holds now on.
    explicit PlayTroubleReport(const DeviceTrouble& trouble);

    // A line (without newline) when the counts grew since the last line and the last line is
    // kLineInterval old; else empty. secondsPlaying goes into the line.
    std::string Poll(Clock::time_point now, double secondsPlaying);
    // The counts since the start, and the median, 99th percentile and largest time one block
    // took against blockBudgetMs, the time a block lasts when played.
    std::string Summary(double blockBudgetMs) const;

private:
    DeviceTroubleCounts Since() const;

    const DeviceTrouble& trouble_;
    DeviceTroubleCounts start_;
    DeviceTroubleCounts reported_;
    std::optional<Clock::time_point> lastLine_;
};

} // namespace nd
