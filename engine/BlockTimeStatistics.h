// The compute time of each block a device ran, kept in a fixed histogram so the median, the 99th
// percentile and the maximum can be told without storing every time: buckets are an eighth of an
// octave wide from 1 microsecond, so a percentile is within 5 % of the true time (the maximum is
// exact; times below 1 microsecond share the first bucket).
// Thread: Add on the audio thread (lock-free, no allocation); Summarize on any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace nd {

struct BlockTimeSummary {
    std::uint64_t blocks = 0;
    std::int64_t medianNs = 0;
    std::int64_t p99Ns = 0;
    std::int64_t maxNs = 0;
};

class BlockTimeStatistics {
public:
    static constexpr int kStepsPerOctave = 8;
    static constexpr int kOctaves = 30; // 1 microsecond to beyond a quarter of an hour
    static constexpr std::int64_t kFirstBucketNs = 1000;

    void Add(std::int64_t ns) noexcept;
    BlockTimeSummary Summarize() const noexcept;

private:
    static constexpr int kBuckets = 1 + kStepsPerOctave * kOctaves;
    static int BucketOf(std::int64_t ns) noexcept;
    // A time that stands for the whole bucket: its geometric middle.
    static std::int64_t MiddleOf(int bucket) noexcept;
    std::int64_t Quantile(double fraction, std::uint64_t blocks) const noexcept;

    std::array<std::atomic<std::uint64_t>, kBuckets> counts_ {};
    std::atomic<std::int64_t> maxNs_ { 0 };
};

} // namespace nd
