/*
 * Tests that BlockTimeStatistics, fed one processing time per block through Add, summarizes those
 * times with Summarize. The block count and the maximum are checked exactly. The median and the
 * 99th percentile are checked only to within five per cent. Each table case uses a fresh
 * statistics object, and a second test checks that an object with nothing added reports zero for
 * its count, median and maximum.
 */
#include "engine/BlockTimeStatistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd {
namespace {

    TEST(BlockTimeStatistics, medianP99AndMaxComeWithinFivePerCentOfTheTrueTimes)
    {
        struct Case {
            const char* what;
            std::vector<std::int64_t> timesNs;
            std::int64_t median, p99, max;
        };
        // Expands runs of (count, time) into a flat list; for example {{99,100000},{1,4000000}}
        // gives 99 copies of 100000 followed by one 4000000.
        const auto repeat = [](std::vector<std::pair<int, std::int64_t>> runs) {
            std::vector<std::int64_t> times;
            for (const auto& [count, ns] : runs)
                times.insert(times.end(), static_cast<std::size_t>(count), ns);
            return times;
        };
        // The one-slow and two-slow cases pin the percentile's rank boundary: one slow block in a
        // hundred leaves p99 at the fast time, and two move it to the slow time.
        const Case cases[] = {
            { "one block", { 250000 }, 250000, 250000, 250000 },
            { "steady", repeat({ { 1000, 120000 } }), 120000, 120000, 120000 },
            { "one slow block in a hundred", repeat({ { 99, 100000 }, { 1, 4000000 } }), 100000,
                100000, 4000000 },
            { "two slow blocks in a hundred", repeat({ { 98, 100000 }, { 2, 4000000 } }), 100000,
                4000000, 4000000 },
            { "half fast, half slow", repeat({ { 50, 50000 }, { 50, 2000000 } }), 50000, 2000000,
                2000000 },
            { "a spread",
                repeat({ { 10, 10000 }, { 10, 20000 }, { 10, 30000 }, { 10, 40000 }, { 10, 50000 },
                    { 10, 60000 }, { 10, 70000 }, { 10, 80000 }, { 10, 90000 }, { 10, 100000 } }),
                50000, 100000, 100000 },
            { "below a microsecond", repeat({ { 10, 300 } }), 300, 300, 300 },
            { "a seconds-long stall", repeat({ { 999, 700000 }, { 1, 3000000000 } }), 700000,
                700000, 3000000000 },
        };
        for (const Case& c : cases) {
            BlockTimeStatistics stats;
            for (const std::int64_t ns : c.timesNs)
                stats.Add(ns);
            const BlockTimeSummary s = stats.Summarize();
            EXPECT_EQ(s.blocks, c.timesNs.size()) << c.what;
            // Unlike the median and p99, the maximum has no tolerance.
            EXPECT_EQ(s.maxNs, c.max) << c.what;
            // The tolerance is five per cent plus one nanosecond, so the 300 ns case accepts 284
            // to 316.
            EXPECT_NEAR(s.medianNs, c.median, c.median * 0.05 + 1) << c.what;
            EXPECT_NEAR(s.p99Ns, c.p99, c.p99 * 0.05 + 1) << c.what;
        }
    }

    TEST(BlockTimeStatistics, nothingAddedSummarizesToZeroBlocks)
    {
        const BlockTimeSummary s = BlockTimeStatistics().Summarize();
        EXPECT_EQ(s.blocks, 0u);
        EXPECT_EQ(s.medianNs, 0);
        EXPECT_EQ(s.maxNs, 0);
    }

} // namespace
} // namespace nd
