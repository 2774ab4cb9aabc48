/*
 * Maps each time to a logarithmic bucket and counts the buckets atomically, keeping the largest
 * time with a compare-exchange loop. Summarize sums the counts, then walks them cumulatively to
 * find the median and the 99th percentile. Each result is the bucket's geometric middle, capped at
 * the maximum.
 */
#include "engine/BlockTimeStatistics.h"

#include <algorithm>
#include <cmath>

namespace nd {

int BlockTimeStatistics::BucketOf(std::int64_t ns) noexcept
{
    if (ns < kFirstBucketNs)
        return 0;
    // Example: 2000 ns is one octave above 1000 ns, so steps is 8 and the bucket is 9, while 1000
    // ns gives bucket 1. Steps are clamped, so any time past the last octave lands in bucket
    // kBuckets - 1, which is 240.
    const double steps
        = std::floor(std::log2(static_cast<double>(ns) / kFirstBucketNs) * kStepsPerOctave);
    return 1 + static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(kBuckets - 2)));
}

std::int64_t BlockTimeStatistics::MiddleOf(int bucket) noexcept
{
    if (bucket == 0)
        return kFirstBucketNs / 2;
    // Example: bucket 9 gives octaves 8.5 / 8 = 1.0625, so the middle is about 1000 * 2.0886, or
    // 2089 ns; bucket 0 stands for 500 ns.
    const double octaves = (bucket - 1 + 0.5) / kStepsPerOctave;
    return static_cast<std::int64_t>(std::llround(kFirstBucketNs * std::exp2(octaves)));
}

void BlockTimeStatistics::Add(std::int64_t ns) noexcept
{
    ns = std::max<std::int64_t>(ns, 0);
    counts_[static_cast<std::size_t>(BucketOf(ns))].fetch_add(1, std::memory_order_relaxed);
    std::int64_t max = maxNs_.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads max, so the loop ends once the stored maximum is at
    // least ns, whichever thread wrote it.
    while (ns > max && !maxNs_.compare_exchange_weak(max, ns, std::memory_order_relaxed)) { }
}

std::int64_t BlockTimeStatistics::Quantile(double fraction, std::uint64_t blocks) const noexcept
{
    // The smallest time that at least this share of the blocks did not exceed.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(blocks))));
    // Example: with 50 blocks the p99 rank is ceil(49.5) = 50, which is the bucket holding the
    // largest time. The floor of 1 makes a fraction near 0 pick the first nonempty bucket.
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += counts_[static_cast<std::size_t>(bucket)].load(std::memory_order_relaxed);
        if (seen >= rank)
            return MiddleOf(bucket);
    }
    return MiddleOf(kBuckets - 1);
}

BlockTimeSummary BlockTimeStatistics::Summarize() const noexcept
{
    BlockTimeSummary s;
    for (const auto& count : counts_)
        s.blocks += count.load(std::memory_order_relaxed);
    // With no blocks every field of the summary stays zero.
    if (s.blocks == 0)
        return s;
    s.maxNs = maxNs_.load(std::memory_order_relaxed);
    // A bucket's middle may lie above the largest time in it.
    s.medianNs = std::min(Quantile(0.5, s.blocks), s.maxNs);
    s.p99Ns = std::min(Quantile(0.99, s.blocks), s.maxNs);
    return s;
}

} // namespace nd
