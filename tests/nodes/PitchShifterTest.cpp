// The pitch shifter's arithmetic on small rings: where the two taps read, how they are weighted,
// how the read distance moves with the speed, and what a change of ring length does.
#include "nodes/PitchShifter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace nd::test {
namespace {

    // Runs samples through shifter at a fixed speed.
    std::vector<std::int32_t> Shift(PitchShifter& shifter, const std::vector<std::int32_t>& in,
        std::vector<std::int32_t>& ring, const std::vector<std::int32_t>& window, double speed)
    {
        std::vector<std::int32_t> out(in.size());
        shifter.Process(in, out, ring, window, speed, [](double&) {});
        return out;
    }

    std::vector<std::int32_t> SignedInput(int frames)
    {
        std::vector<std::int32_t> in(static_cast<std::size_t>(frames));
        for (int k = 0; k < frames; ++k)
            in[k] = (k * 7919) % 20001 - 10000;
        return in;
    }

    TEST(PitchShifter, atSpeedOneMixesTheInputNMinusOneAndHalfARingLessBackWithFixedWeights)
    {
        constexpr int n = 64, half = 32;
        std::vector<std::int32_t> window(16);
        for (int k = 0; k < 16; ++k)
            window[k] = 100 * (k + 1);
        std::vector<std::int32_t> ring(n, 0);
        const auto in = SignedInput(500);
        PitchShifter shifter;
        const auto out = Shift(shifter, in, ring, window, 1.0);

        // The first tap sits at N - 1 (entry 63 * 16 / 64 = 15.75 of the window), the second half
        // a ring closer (entry 31 * 16 / 64 = 7.75).
        const auto back = [&](int k, int d) { return k >= d ? in[k - d] : 0; };
        for (int k = 0; k < 500; ++k) {
            const std::int32_t sum
                = window[15] * back(k, n - 1) + window[7] * back(k, n - 1 - half);
            ASSERT_EQ(out[k], sum / 8192) << "sample " << k << " (division truncates to zero)";
        }
        EXPECT_EQ(shifter.ReadDistance(), n - 1);
    }

    TEST(PitchShifter, atSpeedTwoTheReadDistanceFallsOneASampleAndWrapsFromZeroToNMinusOne)
    {
        constexpr int n = 4096;
        std::vector<std::int32_t> ring(n, 0);
        const std::vector<std::int32_t> window(100, 4095);
        PitchShifter shifter;
        Shift(shifter, std::vector<std::int32_t>(100, 0), ring, window, 2.0);
        EXPECT_EQ(shifter.ReadDistance(), n - 1 - 100) << "wrapped from 0 to N - 1 at the start";
        // The taps use the distances N - 1 down to 1; 0 is where the distance wraps.
        Shift(shifter, std::vector<std::int32_t>(n - 1 - 100, 0), ring, window, 2.0);
        EXPECT_EQ(shifter.ReadDistance(), 0.0);
        Shift(shifter, std::vector<std::int32_t>(1, 0), ring, window, 2.0);
        EXPECT_EQ(shifter.ReadDistance(), n - 2);
    }

    TEST(PitchShifter, atSpeedZeroEachTapHoldsItsRecordedSampleUntilTheDistanceWraps)
    {
        constexpr int n = 64;
        std::vector<std::int32_t> ring(n, 0);
        const std::vector<std::int32_t> window(16, 4096); // each tap at half weight
        std::vector<std::int32_t> ramp(640);
        std::iota(ramp.begin(), ramp.end(), 1);
        PitchShifter shifter;
        Shift(shifter, ramp, ring, window, 1.0); // fills the ring
        const auto held = Shift(shifter, ramp, ring, window, 0.0);
        int changes = 0;
        for (std::size_t k = 1; k < held.size(); ++k)
            changes += held[k] != held[k - 1];
        // Each tap moves on once per wrap of the distance: two steps per ring length, where the
        // ramp would otherwise change every sample.
        EXPECT_LE(changes, 2 * 640 / n + 2);
        EXPECT_GE(changes, 640 / n);
    }

    TEST(PitchShifter, aShorterOrLongerRingRestartsTheReadDistanceAndKeepsTheWriterInside)
    {
        std::vector<std::int32_t> ring(64, 0);
        const std::vector<std::int32_t> window(16, 4095);
        PitchShifter shifter;
        Shift(shifter, SignedInput(50), ring, window, 0.5);
        ASSERT_EQ(shifter.WritePosition(), 50);
        ASSERT_EQ(shifter.RingLength(), 64);

        std::vector<std::int32_t> shorter(ring.begin(), ring.begin() + 32);
        Shift(shifter, SignedInput(1), shorter, window, 1.0);
        EXPECT_EQ(shifter.RingLength(), 32);
        EXPECT_EQ(shifter.WritePosition(), 1) << "50 lies beyond the shorter ring: back to 0";
        EXPECT_EQ(shifter.ReadDistance(), 31) << "restarted at 0, wrapped to N - 1";
    }

    TEST(PitchShifter, aRingTooShortToHoldTwoTapsGivesSilence)
    {
        std::vector<std::int32_t> ring(1, 0);
        const std::vector<std::int32_t> window(16, 4095);
        PitchShifter shifter;
        const auto out = Shift(shifter, std::vector<std::int32_t>(8, 1000), ring, window, 1.0);
        EXPECT_EQ(out, std::vector<std::int32_t>(8, 0));
    }

} // namespace
} // namespace nd::test
