// The random lines: one new breakpoint per cycle, continuity at the cycle change, reading with a
// phase, and slots that keep their own curves.
#include "granular/RandomLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nd {
namespace {

    constexpr double kCycle = 2.0 * std::numbers::pi;

    // The breakpoints a line draws, from a generator of its own.
    double Breakpoint(ProgramRandom& reference) { return reference.RandomFloat(1.0) * 2.0 - 1.0; }

    TEST(RandomLine, RunsFromTheSecondToTheThirdBreakpointDuringACycle)
    {
        RandomLineTable lines;
        ProgramRandom random;
        ProgramRandom reference;
        const double r1 = Breakpoint(reference);
        const double r2 = Breakpoint(reference);
        // Cycles 0 to 3 each enter once; by cycle 3 the breakpoints are 0, r1, r2, r3.
        for (int cycle = 0; cycle < 3; ++cycle)
            lines.Read(1, 0.0, cycle * kCycle + 0.1, random);
        EXPECT_DOUBLE_EQ(lines.Read(1, 0.0, 3 * kCycle, random), r1);
        EXPECT_NEAR(lines.Read(1, 0.0, 3 * kCycle + kCycle / 2, random), (r1 + r2) / 2, 1e-12);
        EXPECT_NEAR(lines.Read(1, 0.0, 3 * kCycle + kCycle * 0.999999, random), r2, 1e-5);
    }

    TEST(RandomLine, WithoutPhaseIsContinuousWhereACycleBegins)
    {
        RandomLineTable lines;
        ProgramRandom random;
        const double step = kCycle / 1000.0;
        double previous = lines.Read(2, 0.0, 0.0, random);
        double largestJump = 0.0;
        double largestValue = 0.0;
        for (int i = 1; i < 12000; ++i) {
            const double value = lines.Read(2, 0.0, i * step, random);
            largestJump = std::max(largestJump, std::abs(value - previous));
            largestValue = std::max(largestValue, std::abs(value));
            previous = value;
        }
        // Breakpoints lie in -1..1, so a segment moves at most 2 over 1000 steps.
        EXPECT_LE(largestJump, 2.0 / 1000.0 + 1e-9);
        EXPECT_GT(largestValue, 0.05); // the line moves at all
    }

    TEST(RandomLine, AtTheStartOfACycleGivesTheValueReachedAtTheEndOfThePrevious)
    {
        RandomLineTable lines;
        ProgramRandom random;
        for (int cycle = 0; cycle < 5; ++cycle)
            lines.Read(0, 0.0, cycle * kCycle + 1.0, random);
        const double end = lines.Read(0, 0.0, 6 * kCycle - 1e-9, random);
        const double start = lines.Read(0, 0.0, 6 * kCycle, random);
        EXPECT_NEAR(start, end, 1e-9);
        EXPECT_NE(start, 0.0);
    }

    TEST(RandomLine, SeveralCyclesPassedShiftByOneBreakpointOnly)
    {
        RandomLineTable lines;
        ProgramRandom random;
        ProgramRandom reference;
        lines.Read(1, 0.0, 0.5, random);
        lines.Read(1, 0.0, 10 * kCycle + 0.5, random);
        Breakpoint(reference);
        EXPECT_EQ(random.RandomRaw(), reference.RandomRaw());
    }

    TEST(RandomLine, APhaseReadsIntoThePreviousOrNextSegment)
    {
        RandomLineTable lines;
        ProgramRandom random;
        ProgramRandom reference;
        const double r1 = Breakpoint(reference);
        const double r2 = Breakpoint(reference);
        const double r3 = Breakpoint(reference);
        for (int cycle = 0; cycle <= 3; ++cycle)
            lines.Read(1, 0.0, cycle * kCycle, random);
        // Breakpoints 0, r1, r2, r3. A quarter cycle in, read half a cycle back: the segment
        // from 0 to r1, three quarters along.
        const double u = 3 * kCycle + kCycle / 4;
        EXPECT_NEAR(lines.Read(1, -kCycle / 2, u, random), 0.75 * r1, 1e-12);
        // Three quarters in, read half a cycle ahead: from r2 to r3, a quarter along.
        const double late = 3 * kCycle + 3 * kCycle / 4;
        EXPECT_NEAR(lines.Read(1, kCycle / 2, late, random), r2 + (r3 - r2) / 4, 1e-12);
    }

    TEST(RandomLine, SlotsKeepTheirOwnCurvesAndSlotsOutsideTheTableReadZero)
    {
        RandomLineTable lines;
        ProgramRandom random;
        for (int cycle = 0; cycle < 4; ++cycle) {
            lines.Read(3, 0.0, cycle * kCycle, random);
            lines.Read(4, 0.0, cycle * kCycle, random);
        }
        EXPECT_NE(
            lines.Read(3, 0.0, 3.5 * kCycle, random), lines.Read(4, 0.0, 3.5 * kCycle, random));

        ProgramRandom untouched;
        ProgramRandom reference;
        for (int slot : { -1, RandomLineTable::kSlots, 1000 })
            for (int cycle = 0; cycle < 4; ++cycle)
                EXPECT_EQ(lines.Read(slot, 0.0, cycle * kCycle, untouched), 0.0);
        EXPECT_EQ(untouched.RandomRaw(), reference.RandomRaw());
    }

    TEST(RandomLine, ResetReturnsEverySlotToZero)
    {
        RandomLineTable lines;
        ProgramRandom random;
        for (int cycle = 0; cycle < 4; ++cycle)
            lines.Read(5, 0.0, cycle * kCycle, random);
        ASSERT_NE(lines.Read(5, 0.0, 3.5 * kCycle, random), 0.0);
        lines.Reset();
        EXPECT_EQ(lines.Read(5, 0.0, 0.5, random), 0.0);
    }

} // namespace
} // namespace nd
