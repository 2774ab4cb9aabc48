// The arithmetic of the analysis nodes on its own: sample magnitudes, the peak meter's hold, the
// trigger's edges and thresholds, the envelope's attack, hold, decay and output scaling, and the
// oscilloscope capture.
#include "nodes/EnvelopeFollower.h"
#include "nodes/LevelTrigger.h"
#include "nodes/PeakMeter.h"
#include "nodes/SampleMagnitude.h"
#include "nodes/ScopeCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace nd {
namespace {

    // The magnitude of INT32_MIN, 2147483648, does not fit in int32 and is clamped to INT32_MAX.
    // INT32_MIN + 1 is exactly −INT32_MAX.
    TEST(SampleMagnitude, isTheAbsoluteValueAndTheMostNegativeSampleGivesFullScale)
    {
        EXPECT_EQ(SampleMagnitude(0), 0);
        EXPECT_EQ(SampleMagnitude(-10000), 10000);
        EXPECT_EQ(SampleMagnitude(INT32_MAX), INT32_MAX);
        EXPECT_EQ(SampleMagnitude(INT32_MIN + 1), INT32_MAX);
        EXPECT_EQ(SampleMagnitude(INT32_MIN), INT32_MAX);
    }

    // Rises to a hold maximum of 5000, then counts resets without a larger peak; returns the hold
    // level after each of resets resets with an empty block measured after each.
    std::vector<std::int32_t> HoldAfterResets(std::int32_t holdSteps, int resets)
    {
        PeakMeter m;
        // The peak magnitude comes from −5000, so the hold level starts at 5000.
        const std::vector<std::int32_t> loud { 100, -5000, 20 };
        m.Accumulate(loud);
        m.UpdateHold();
        std::vector<std::int32_t> holds;
        for (int r = 0; r < resets; ++r) {
            // Each round restarts the count with holdSteps and measures a block whose peak is 7,
            // below the held 5000. The hold therefore survives until the count runs out.
            m.Restart(holdSteps);
            m.Accumulate(std::vector<std::int32_t> { 7, -3 });
            m.UpdateHold();
            holds.push_back(m.hold);
        }
        return holds;
    }

    TEST(PeakMeter, theHoldLevelSurvivesTenResetsAndDropsToZeroAtTheEleventh)
    {
        const auto holds = HoldAfterResets(10, 12);
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(holds[r], 5000) << "reset " << r + 1;
        // With 10 steps the first 10 restarts keep 5000. The 11th drops the hold to 0, and
        // UpdateHold then lifts it to the block's peak of 7.
        EXPECT_EQ(holds[10], 7) << "dropped at the 11th reset, then raised to that block's peak";
    }

    TEST(PeakMeter, withZeroHoldStepsTheHoldLevelFollowsThePeakOfEachMeasurement)
    {
        // With zero steps the very first restart drops the hold, so each round reports only that
        // round's peak of 7.
        EXPECT_EQ(HoldAfterResets(0, 2), (std::vector<std::int32_t> { 7, 7 }));
    }

    TEST(PeakMeter, aNewMaximumRestartsTheHoldCount)
    {
        PeakMeter m;
        m.Accumulate(std::vector<std::int32_t> { 1000 });
        m.UpdateHold();
        // These two restarts advance the count toward the limit of 2.
        m.Restart(2);
        m.Restart(2);
        m.Accumulate(std::vector<std::int32_t> { -2000 });
        // The new peak of 2000 is above the held 1000, so it replaces the hold and sets the count
        // back to 0.
        m.UpdateHold();
        EXPECT_EQ(m.holdCounter, 0);
        m.Restart(2);
        m.Restart(2);
        EXPECT_EQ(m.hold, 2000);
        // After two restarts the hold is kept; the third one clears it.
        m.Restart(2);
        EXPECT_EQ(m.hold, 0);
    }

    struct TriggerCase {
        const char* what;
        std::vector<std::int32_t> block;
        std::int32_t level;
        TDXTriggerMode mode;
        bool fires;
    };

    TEST(LevelTrigger, firesOnTheEdgeAndLevelOfItsMode)
    {
        using enum TDXTriggerMode;
        // Non-directional mode fires when any sample is at or above a non-negative level, or at or
        // below a negative one. trgOnUp needs a sample rising onto or above the level. trgOnDn
        // needs one falling onto it. The block's first sample takes its last sample as
        // predecessor: in {600, 100}, 100 comes before 600 and counts as a rise. A single sample
        // is its own predecessor, so it shows no edge.
        const TriggerCase cases[] = {
            { "level 0 fires at a non-negative sample", { -5, -3, 0, -2 }, 0, trgOnUpDn, true },
            { "level 0 needs a non-negative sample", { -5, -3, -1, -2 }, 0, trgOnUpDn, false },
            { "a negative level fires at or below it", { 0, -999, -1000, 5 }, -1000, trgOnUpDn,
                true },
            { "a negative level ignores samples above it", { 0, -999, 500 }, -1000, trgOnUpDn,
                false },
            { "upward: a constant above the level never fires", { 900, 900, 900 }, 500, trgOnUp,
                false },
            { "upward: a rise to the level fires", { 100, 600, 600 }, 500, trgOnUp, true },
            { "downward: a fall onto the level fires", { 900, 600, 900 }, 500, trgOnDn, true },
            { "downward: a rise to the level does not", { 100, 600, 600, 600 }, 500, trgOnDn,
                false },
            { "the first sample is compared with the last of the block", { 600, 100 }, 500, trgOnUp,
                true },
            { "a single-sample block compares with itself", { 600 }, 500, trgOnUp, false },
        };
        for (const auto& c : cases)
            EXPECT_EQ(BlockReachesLevel(c.block, c.level, c.mode), c.fires) << c.what;
    }

    // A steady input of amplitude 1000 (alternating sign) from silence, A = H = D = 16.
    std::vector<double> EnvelopeOfSteadyInput(int samples)
    {
        // Each call feeds one sample from one input block, so the envelope can be read sample by
        // sample. The output sample is not checked.
        EnvelopeFollower f;
        const EnvelopeSettings s;
        std::vector<double> envelope;
        for (int n = 0; n < samples; ++n) {
            const std::int32_t x = n % 2 ? -1000 : 1000;
            const std::int32_t* blocks[] = { &x };
            std::int32_t out = 0;
            f.Process(blocks, { &out, 1 }, s);
            envelope.push_back(f.Envelope());
        }
        return envelope;
    }

    TEST(EnvelopeFollower, risesFromOneToTheInputAtThe115thSampleAndDipsEvery17)
    {
        const auto e = EnvelopeOfSteadyInput(200);
        // After one sample from silence the envelope reads 1.0, not the input.
        EXPECT_EQ(e[0], 1.0);
        EXPECT_LT(e[112], 1000.0);
        EXPECT_EQ(e[114], 1000.0) << "the 115th sample";
        EXPECT_LT(e[113], 1000.0);
        for (int n = 115; n < 130; ++n)
            EXPECT_EQ(e[n], 1000.0) << n;
        // 1000 / (1 + 1/16) = 941.18 is one decay step with D = 16. The envelope is at 1000 from
        // index 114 through 129, 16 samples, then decays once at 130. The next sample restores it,
        // so the dip repeats every 17 samples.
        EXPECT_NEAR(e[130], 941.18, 0.005) << "the 131st sample decays once";
        EXPECT_EQ(e[131], 1000.0);
        EXPECT_NEAR(e[147], 941.18, 0.005) << "and again 17 samples later";
        EXPECT_EQ(e[148], 1000.0);
    }

    TEST(EnvelopeFollower, holdsAtMostHSamplesThenDecaysByOnePlusOneOverDPerSample)
    {
        EnvelopeFollower f;
        EnvelopeSettings s;
        s.holdSamples = 20;
        s.decaySamples = 100;
        std::vector<double> e;
        for (int n = 0; n < 400; ++n) {
            const std::int32_t x = n < 300 ? 5000 : 0;
            const std::int32_t* blocks[] = { &x };
            std::int32_t out = 0;
            f.Process(blocks, { &out, 1 }, s);
            e.push_back(f.Envelope());
        }
        ASSERT_EQ(e[299], 5000.0);
        int held = 0;
        while (e[300 + held] == 5000.0)
            ++held;
        // Once the input stops at sample 300, the level may stay at 5000 for up to 20 samples.
        // After that each sample is the previous one divided by 1 + 1/100 = 1.01.
        EXPECT_LE(held, 20);
        for (int n = 301 + held; n < 400; ++n)
            EXPECT_NEAR(e[n] / e[n - 1], 1.0 / 1.01, 1e-12) << n;
    }

    TEST(EnvelopeFollower, followsTheLargestMagnitudeOfAllItsInputs)
    {
        EnvelopeFollower f;
        const std::vector<std::int32_t> a(400, 300), b(400, -2000);
        std::vector<std::int32_t> out(400);
        const std::int32_t* blocks[] = { a.data(), b.data() };
        f.Process(blocks, out, {});
        // The inputs are 300 and −2000, and the larger magnitude, 2000, wins.
        EXPECT_EQ(f.Envelope(), 2000.0);
    }

    struct OutputCase {
        const char* what;
        double envelope;
        bool invert;
        std::int32_t offset;
        std::int32_t db0;
        std::int32_t expected;
    };

    TEST(EnvelopeFollower, outputScalesTheRoundedEnvelopeInSixtyFourBits)
    {
        // The plain cases match the rounded envelope times the offset over 32768, truncated toward
        // zero. For 1000 × 32767 / 32768 = 999.97, the result is 999. For 3 × −10000 / 32768 =
        // −0.92, it is 0. Rounding takes 0.4 to 0 and the tie 2.5 to 2. The large-offset cases
        // need the 64-bit product to avoid wrapping, and a result beyond int32 is clamped to
        // INT32_MAX.
        const OutputCase cases[] = {
            { "plain at 1000", 1000.0, false, 32767, 32767, 999 },
            { "inverted at 1000", 1000.0, true, 32767, 32767, 31 },
            { "plain below one half", 0.4, false, 32767, 32767, 0 },
            { "inverted below one half", 0.4, true, 32767, 32767, 32766 },
            { "round ties to even", 2.5, false, 32768, 32767, 2 },
            { "inverted at zero with a large offset does not overflow", 0.0, true, INT32_MAX, 32767,
                2147418111 },
            { "inverted at one with a large offset does not overflow", 1.0, true, INT32_MAX, 32767,
                2147418111 },
            { "a product beyond the int32 range is kept at its top", 2147483647.0, false, INT32_MAX,
                32767, INT32_MAX },
            { "a negative offset gives a negative control signal", 1000.0, false, -32768, 32767,
                -1000 },
            { "truncation is toward zero", 3.0, false, -10000, 32767, 0 },
        };
        for (const auto& c : cases) {
            EnvelopeSettings s;
            s.invert = c.invert;
            s.offsetLevel = c.offset;
            s.db0Level = c.db0;
            EXPECT_EQ(EnvelopeFollower::OutputSample(c.envelope, s), c.expected) << c.what;
        }
    }

    TEST(EnvelopeFollower, theMostNegativeSampleDrivesTheEnvelopeToFullScale)
    {
        EnvelopeFollower f;
        const std::vector<std::int32_t> in(2000, INT32_MIN);
        std::vector<std::int32_t> out(2000);
        const std::int32_t* blocks[] = { in.data() };
        EnvelopeSettings s;
        s.attackSamples = 16;
        // INT32_MIN is clamped to full-scale magnitude, so 2000 samples with attack 16 take the
        // envelope to 2147483647. The expected output is 2147483647 × 32767 / 32768, worked out in
        // 64 bits because the product exceeds int32.
        f.Process(blocks, out, s);
        EXPECT_EQ(f.Envelope(), 2147483647.0);
        EXPECT_EQ(out.back(), static_cast<std::int32_t>(2147483647LL * 32767 / 32768));
    }

    std::vector<std::int32_t> Ramp(std::int32_t first, std::size_t n)
    {
        std::vector<std::int32_t> v(n);
        // Fills consecutive values: Ramp(1, 8) is 1 through 8.
        std::iota(v.begin(), v.end(), first);
        return v;
    }

    TEST(ScopeCapture, recordsTheSamplesAfterAnUpwardZeroCrossing)
    {
        ScopeCapture c;
        std::vector<std::int32_t> memory(8, -99);
        // The samples −2 and −1 arm the capture. The 0 that follows is the upward crossing, and
        // recording begins at the next sample. The 8 slots then hold 1 through 8, and the capture
        // disarms and rewinds its position.
        std::vector<std::int32_t> in { 5, 3, -2, -1 };
        const auto ramp = Ramp(0, 20); // 0 is the crossing, recording starts at 1
        in.insert(in.end(), ramp.begin(), ramp.end());
        EXPECT_TRUE(c.Process(in, memory));
        EXPECT_EQ(memory, Ramp(1, 8));
        EXPECT_FALSE(c.armed);
        EXPECT_EQ(c.position, 0);
    }

    TEST(ScopeCapture, aCaptureMaySpanManyBlocks)
    {
        ScopeCapture c;
        std::vector<std::int32_t> memory(10);
        // −1 arms and 0 crosses, so 1 through 10 fill the ten slots over three calls. The 11 after
        // them is not stored, and only the call that fills the memory returns true.
        EXPECT_FALSE(c.Process(std::vector<std::int32_t> { -1, 0, 1, 2 }, memory));
        EXPECT_FALSE(c.Process(std::vector<std::int32_t> { 3, 4, 5, 6 }, memory));
        EXPECT_TRUE(c.Process(std::vector<std::int32_t> { 7, 8, 9, 10, 11 }, memory));
        EXPECT_EQ(memory, Ramp(1, 10));
    }

    TEST(ScopeCapture, aSignalThatNeverGoesNegativeNeverCaptures)
    {
        ScopeCapture c;
        std::vector<std::int32_t> memory(4);
        for (int block = 0; block < 10; ++block)
            EXPECT_FALSE(c.Process(Ramp(block * 10, 10), memory));
        EXPECT_FALSE(c.armed);
    }

    TEST(ScopeCapture, aShorterMemoryEndsACaptureUnderWayWithoutWritingBeyondIt)
    {
        ScopeCapture c;
        std::vector<std::int32_t> memory(16, 0);
        EXPECT_FALSE(c.Process(std::vector<std::int32_t> { -1, 0, 1, 2, 3, 4, 5 }, memory));
        // 1 through 5 were stored, so five slots are filled.
        ASSERT_EQ(c.position, 5);
        std::vector<std::int32_t> shorter(3, -7);
        // The new memory has 3 slots, fewer than the 5 already used. The capture ends and reports
        // done, leaving every slot at −7.
        EXPECT_TRUE(c.Process(std::vector<std::int32_t> { 6, 7 }, shorter));
        EXPECT_EQ(shorter, (std::vector<std::int32_t> { -7, -7, -7 }));
    }

} // namespace
} // namespace nd
