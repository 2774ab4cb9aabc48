// The delay kernel and the ring growth rule: reads d samples back across the wrap, bounds every
// read by the ring, and a grown ring reads on as the old one did.
#include "nodes/DelayLine.h"
#include "nodes/DelayRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nd {
namespace {

    // Sample n of the input is n + 1, so a zero can only come from an empty ring.
    std::vector<std::int32_t> Ramp(int count)
    {
        std::vector<std::int32_t> v(static_cast<std::size_t>(count));
        std::iota(v.begin(), v.end(), 1);
        return v;
    }

    // Expected output at sample n for delay d: the input written d samples earlier, whose value is
    // n - d + 1, or 0 while fewer than d samples precede it; n = 5, d = 2 gives 4, which is input
    // sample 3.
    std::int32_t Delayed(int n, int d) { return n >= d ? n - d + 1 : 0; }

    TEST(DelayLine, fixedDelayReadsTheInputThatManySamplesEarlierAcrossTheWrap)
    {
        for (int d : { 0, 1, 5, 15, 40 }) {
            std::vector<std::int32_t> ring(16);
            DelayLine line;
            line.Attach(ring);
            const auto in = Ramp(100);
            std::vector<std::int32_t> out(100);
            // 100 samples in blocks of 7 leave a last block of 2, and 7 does not divide 16, so
            // writes and reads cross the ring's end inside a block.
            for (std::size_t at = 0; at < in.size(); at += 7) { // blocks of 7 and a rest
                const std::size_t n = std::min<std::size_t>(7, in.size() - at);
                line.ProcessFixed(std::span(in).subspan(at, n), std::span(out).subspan(at, n), d);
            }
            // The kernel bounds a fixed delay at one below the ring length, so delay 40 reads 15
            // back while 0, 1, 5 and 15 are read as given.
            const int effective = std::min(d, 15); // a ring of 16 holds 15 samples back
            for (int n = 0; n < 100; ++n)
                EXPECT_EQ(out[n], Delayed(n, effective)) << "delay " << d << " sample " << n;
        }
    }

    TEST(DelayLine, throughPathRecordsWhatItPasses)
    {
        std::vector<std::int32_t> ring(16);
        DelayLine line;
        line.Attach(ring);
        const auto in = Ramp(20);
        std::vector<std::int32_t> out(20);
        // The through path copies input to output and also writes it into the ring, which the
        // fixed read below relies on.
        line.ProcessThrough(in, out);
        EXPECT_EQ(out, in);
        std::vector<std::int32_t> later(1);
        line.ProcessFixed(std::span(in).first(1), later, 3);
        EXPECT_EQ(later[0], 18) << "three samples back from the 21st written";
    }

    TEST(DelayLine, modulatedDelayIsTheRoundedControlTimesDepthPlusTheBaseWithinBounds)
    {
        struct Case {
            std::int32_t control;
            double depth;
            int base;
            int max;
            int expectedDelay;
        };
        // Each case's delay is round(control * depth) + base, then held between 0 and both max and
        // the ring length less one: 1000000 * 0.1 + 4 stops at 20 with max 20 and at 63 on the
        // 64-entry ring.
        for (const Case c : std::vector<Case> {
                 { 30, 0.1, 4, 100, 7 }, // 3 + 4
                 { 5, 0.5, 4, 100, 6 }, // 2.5 rounds to even: 2
                 { -1000, 0.1, 4, 100, 0 }, // below zero
                 { 1000000, 0.1, 4, 20, 20 }, // the maximum given
                 { 1000000, 0.1, 4, 1000, 63 }, // the ring: 64 entries
                 { 2147483647, 1e9, 2147483647, 2147483647, 63 }, // no overflow on the way
             }) {
            std::vector<std::int32_t> ring(64);
            DelayLine line;
            line.Attach(ring);
            const auto in = Ramp(200);
            const std::vector<std::int32_t> control(200, c.control);
            std::vector<std::int32_t> out(200);
            line.ProcessModulated(in, control, out, c.depth, c.base, c.max);
            // Sample 150 follows more than 63 writes, so every expected delay here reads recorded
            // input.
            EXPECT_EQ(out[150], Delayed(150, c.expectedDelay)) << "control " << c.control;
        }
    }

    TEST(DelayLine, glidingDelayStepsOncePerSampleAndReadsTheRoundedDelay)
    {
        std::vector<std::int32_t> ring(64);
        DelayLine line;
        line.Attach(ring);
        const auto in = Ramp(40);
        std::vector<std::int32_t> out(40);
        double delay = 0.0;
        // The step runs before each sample's read: after one step the delay is 0.25, after six it
        // is 1.5 and rounds to 2; it reaches the 8.0 cap at step 32 and stays there.
        line.ProcessGliding(in, out, delay, [](double& d) { d = std::min(d + 0.25, 8.0); });
        EXPECT_DOUBLE_EQ(delay, 8.0);
        EXPECT_EQ(out[0], Delayed(0, 0)); // 0.25 rounds to 0
        EXPECT_EQ(out[1], Delayed(1, 0)); // 0.5 rounds to even: 0
        EXPECT_EQ(out[5], Delayed(5, 2)); // 1.5 rounds to even: 2
        EXPECT_EQ(out[39], Delayed(39, 8));
    }

    TEST(GrowRingContent, aGrownRingReadsBackFromTheWritePositionAsTheOldOneDid)
    {
        struct Case {
            int oldLength, newLength, writePos;
        };
        for (const Case c : std::vector<Case> { { 16, 40, 5 }, { 16, 20, 5 }, { 16, 20, 13 },
                 { 16, 17, 0 }, { 16, 32, 15 }, { 100, 150, 99 } }) {
            std::vector<std::int32_t> old(static_cast<std::size_t>(c.oldLength));
            std::iota(old.begin(), old.end(), 1);
            std::vector<std::int32_t> grown(static_cast<std::size_t>(c.newLength), 0);
            GrowRingContent(old, grown, c.writePos);
            for (int k = 1; k <= c.oldLength; ++k) {
                // The sample k back from the write position, in old and in new ring coordinates;
                // 16 -> 20 at write position 5 with k = 6 gives before 15 and after 19.
                const int before = (c.writePos - k + c.oldLength) % c.oldLength;
                const int after = (c.writePos - k + c.newLength) % c.newLength;
                EXPECT_EQ(grown[after], old[before])
                    << c.oldLength << " -> " << c.newLength << " at " << c.writePos << ", " << k
                    << " back";
            }
            // Old values are 1 to oldLength and the new ring starts zeroed, so exactly oldLength
            // non-zero entries means no sample was written twice or left out.
            const auto nonZero
                = std::count_if(grown.begin(), grown.end(), [](auto v) { return v; });
            EXPECT_EQ(nonZero, c.oldLength) << "each old sample once, the gap silent";
        }
    }

} // namespace
} // namespace nd
