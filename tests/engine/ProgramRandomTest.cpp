/*
 * Checks the program's random generator. Its first raw values depend only on the fixed start
 * state, and Restart replays the same sequence even after another instance has been used. Raw
 * values are even and rarely repeat. RandomFloat and RandomInt stay within their ranges and reach
 * both ends.
 */
#include "engine/ProgramRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace nd {
namespace {

    TEST(ProgramRandom, FirstValuesAfterStartAreFixedByTheStartState)
    {
        // Worked out by hand from the shift-register rule and the start value 0xF4498456_09823238.
        const std::array<std::int32_t, 5> expected { 319054960, 638109920, 1276219840, -1742527614,
            809912070 };
        ProgramRandom generator;
        for (std::int32_t value : expected)
            EXPECT_EQ(generator.RandomRaw(), value);
    }

    TEST(ProgramRandom, RestartRepeatsTheSequenceAndInstancesAreIndependent)
    {
        ProgramRandom first;
        ProgramRandom second;
        std::array<std::int32_t, 100> run {};
        for (auto& value : run)
            value = first.RandomRaw();
        second.RandomRaw(); // another thread's use must not shift the first sequence
        first.Restart();
        for (std::int32_t value : run)
            EXPECT_EQ(first.RandomRaw(), value);
    }

    TEST(ProgramRandom, RawValuesAreEvenAndVaried)
    {
        ProgramRandom generator;
        std::set<std::int32_t> seen;
        for (int i = 0; i < 10000; ++i) {
            const std::int32_t value = generator.RandomRaw();
            // The test expects the lowest bit of every raw value to be clear.
            EXPECT_EQ(value & 1, 0);
            seen.insert(value);
        }
        // More than 9900 distinct values in 10000 draws allows fewer than 100 repeats.
        EXPECT_GT(seen.size(), 9900u);
    }

    TEST(ProgramRandom, FloatAndIntStayInTheirRangesAndReachBothEnds)
    {
        ProgramRandom generator;
        std::array<int, 7> hits {};
        double lowest = 1.0, highest = 0.0;
        for (int i = 0; i < 20000; ++i) {
            const double f = generator.RandomFloat(1.0);
            ASSERT_GE(f, 0.0);
            ASSERT_LE(f, 1.0);
            lowest = std::min(lowest, f);
            highest = std::max(highest, f);
            const std::int32_t k = generator.RandomInt(7);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, 6);
            ++hits[static_cast<std::size_t>(k)];
        }
        EXPECT_LT(lowest, 0.01);
        EXPECT_GT(highest, 0.99);
        // Rounding makes the two end values half as likely as the inner ones.
        EXPECT_GT(hits[0], 20000 / 12 / 2);
        // Value 3 needs more than 20000 / 6 * 3 / 4 = 2499 hits, three quarters of an even share.
        // Each end needs more than 20000 / 12 / 2 = 833, half of its expected half share.
        EXPECT_GT(hits[3], 20000 / 6 * 3 / 4);
        EXPECT_GT(hits[6], 20000 / 12 / 2);
    }

} // namespace
} // namespace nd
