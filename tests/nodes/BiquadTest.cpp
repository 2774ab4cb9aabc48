// The biquad kernel: coefficient design of each mode, the per-sample run, saturation and
// stability for every setting.
#include "nodes/TDXBiquad.h"

#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nd {
namespace {

    constexpr double kRate = 44100.0;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

    // Design takes the quality before the frequency, the reverse of this helper's order.
    TDXBiquad Designed(TDXIIRMode mode, double q, double frequency, double rate = kRate)
    {
        TDXBiquad f;
        Design(mode, f, rate, q, frequency);
        return f;
    }

    std::vector<std::int32_t> RunAll(TDXBiquad& f, const std::vector<std::int32_t>& in)
    {
        std::vector<std::int32_t> out(in.size());
        RunBlock(f, in, out);
        return out;
    }

    TEST(Biquad, bypassAndUnknownModesReturnEveryInputSampleUnchanged)
    {
        const std::vector<std::int32_t> in
            = { 0, 1, -1, 12345, -32768, 32767, 16777216, -16777216, 1000000 };
        // Both the bypass mode and a mode value cast from 9 must act as a straight copy, including
        // full-range values.
        for (auto mode : { TDXIIRMode::iirBypass, static_cast<TDXIIRMode>(9) }) {
            TDXBiquad f = Designed(mode, 1.0, 1000.0);
            EXPECT_EQ(RunAll(f, in), in) << static_cast<int>(mode);
        }
    }

    TEST(Biquad, lowPassAtAQuarterOfTheRateHasTheKnownCoefficientsAndPassesDirectCurrent)
    {
        TDXBiquad f = Designed(TDXIIRMode::iirLowpass, 0.7071, kRate / 4);
        // t is 1/Q. At a quarter of the rate c0 is zero and c1 = (t − 2)/(t + 2): with t ≈ 1.4142
        // this is −0.5858 / 3.4142 ≈ −0.1716.
        const double t = 1.0 / 0.7071;
        EXPECT_FLOAT_EQ(f.c1, static_cast<float>((t - 2.0) / (t + 2.0)));
        EXPECT_NEAR(f.c0, 0.0, 1e-12);
        EXPECT_FLOAT_EQ(f.c3, 2.0f * f.c2);
        EXPECT_EQ(f.c4, f.c2);
        const std::vector<std::int32_t> out = RunAll(f, std::vector<std::int32_t>(2000, 10000));
        // After 2000 samples a constant 10000 comes out unchanged, so the gain at zero frequency
        // is exactly one after rounding.
        EXPECT_EQ(out.back(), 10000);
    }

    TEST(Biquad, highPassRemovesAConstantInput)
    {
        TDXBiquad f = Designed(TDXIIRMode::iirHighpass, 1.0, 20.0);
        const std::vector<std::int32_t> out = RunAll(f, std::vector<std::int32_t>(44100, 20000));
        // The first output keeps most of the 20000 step, and after one second the constant has
        // fully decayed to 0.
        EXPECT_GT(out.front(), 10000) << "the step passes at first";
        EXPECT_EQ(out.back(), 0);
    }

    TEST(Biquad, bandFiltersPassOrStopTheirCentre)
    {
        const std::vector<std::int32_t> tone = test::Sine(2000.0, kRate, 8820, 10000.0);
        // The second half of the input tone, from 0.1 s on, is the reference. Outputs are likewise
        // measured from sample 4410 on, skipping the filter's start-up.
        const std::span<const std::int32_t> settled(tone.data() + 4410, 4410);
        TDXBiquad pass = Designed(TDXIIRMode::iirBandpass, 2.0, 2000.0);
        TDXBiquad stop = Designed(TDXIIRMode::iirBandstop, 2.0, 2000.0);
        const auto passed = RunAll(pass, tone);
        const auto stopped = RunAll(stop, tone);
        EXPECT_NEAR(
            test::ToneAmplitude(std::span<const std::int32_t>(passed).subspan(4410), 2000.0, kRate),
            test::ToneAmplitude(settled, 2000.0, kRate), 100.0);
        EXPECT_LT(test::ToneAmplitude(
                      std::span<const std::int32_t>(stopped).subspan(4410), 2000.0, kRate),
            50.0);
    }

    TEST(Biquad, aResonantFilterDrivenBeyondTheRangeSaturatesInsteadOfWrapping)
    {
        TDXBiquad f = Designed(TDXIIRMode::iirLowpass, 50.0, 1000.0);
        // A Q of 50 at its own frequency amplifies the 1e8-amplitude tone far past int32. The
        // output must pin at both limits, and no step between samples may reach 2^31, which a wrap
        // from max to min would.
        const auto out = RunAll(f, test::Sine(1000.0, kRate, 44100, 100000000.0));
        std::int32_t highest = kMin, lowest = kMax;
        for (std::int32_t y : out) {
            highest = std::max(highest, y);
            lowest = std::min(lowest, y);
        }
        EXPECT_EQ(highest, kMax);
        EXPECT_EQ(lowest, kMin);
        EXPECT_LT(test::LargestJump(out), std::int64_t { 1 } << 31)
            << "a wrapped sample would jump across the whole range";
    }

    TEST(Biquad, designingAgainKeepsTheStates)
    {
        TDXBiquad f = Designed(TDXIIRMode::iirLowpass, 1.0, 500.0);
        RunAll(f, std::vector<std::int32_t>(100, 30000));
        const float s1 = f.s1, s2 = f.s2;
        // Redesigning with another mode, rate, quality and frequency changes only the
        // coefficients. The running states carry over.
        Design(TDXIIRMode::iirHighpass, f, kRate, 3.0, 5000.0);
        EXPECT_EQ(f.s1, s1);
        EXPECT_EQ(f.s2, s2);
    }

    TEST(Biquad, stateThatIsNoLongerANumberIsClearedAtTheEndOfABlock)
    {
        for (float bad : { std::numeric_limits<float>::infinity(),
                 std::numeric_limits<float>::quiet_NaN(), 1e-40f }) {
            // Infinity, NaN and the denormal 1e-40 are each cleared even by a block with no
            // samples.
            TDXBiquad f = Designed(TDXIIRMode::iirBypass, 1.0, 1.0);
            f.c0 = 0.5f;
            f.s1 = bad;
            f.s2 = bad;
            std::vector<std::int32_t> none;
            RunAll(f, none);
            EXPECT_EQ(f.s1, 0.0f) << bad;
            EXPECT_EQ(f.s2, 0.0f) << bad;
        }
    }

    // Every mode, every frequency from none to twice the rate and every quality, including
    // values no setter lets through, must give a filter whose poles lie inside the unit circle:
    // a full-scale input then never drives it to infinity.
    TEST(Biquad, noFrequencyOrQualityMakesAFilterUnstable)
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The values include negative, zero, infinite and NaN frequencies, plus points around and
        // beyond half the rate.
        std::vector<double> frequencies = { -1000.0, 0.0, 0.0001, 0.01, 1.0, 1.5, 3.0, 10.0, inf,
            nan, kRate / 2 - 1, kRate / 2, kRate / 2 + 1 };
        for (double hz = 1000.0; hz <= 2 * kRate; hz += 3000.0)
            frequencies.push_back(hz);
        const double qualities[]
            = { -1.0, 0.0, 1e-9, 1e-7, 0.05, 0.7071, 1.0, 30.0, 1e6, inf, nan };
        const std::vector<std::int32_t> loud(4000, 32767);
        // The noise comes from a linear congruential sequence: the upper 16 bits minus 32768 give
        // −32768 to 32767.
        const std::vector<std::int32_t> noise = [] {
            std::vector<std::int32_t> v(4000);
            std::uint32_t r = 1;
            for (auto& x : v)
                x = static_cast<std::int32_t>((r = r * 1664525u + 1013904223u) >> 16) - 32768;
            return v;
        }();
        // The loop covers every mode value from 0 up to iirBypass.
        for (int m = 0; m <= static_cast<int>(TDXIIRMode::iirBypass); ++m) {
            const auto mode = static_cast<TDXIIRMode>(m);
            for (double hz : frequencies) {
                for (double q : qualities) {
                    TDXBiquad f = Designed(mode, q, hz);
                    SCOPED_TRACE(::testing::Message() << "mode " << m << " f " << hz << " Q " << q);
                    for (float c : { f.c0, f.c1, f.c2, f.c3, f.c4 })
                        ASSERT_TRUE(std::isfinite(c));
                    ASSERT_LT(std::fabs(f.c1), 1.0f);
                    ASSERT_LT(std::fabs(f.c0), 1.0f - f.c1);
                    // Both signals run through the same filter one after the other. Its states
                    // must stay finite and below 1e30 afterwards.
                    RunAll(f, loud);
                    RunAll(f, noise);
                    ASSERT_TRUE(std::isfinite(f.s1) && std::isfinite(f.s2));
                    ASSERT_LT(std::fabs(f.s1), 1e30f);
                }
            }
        }
    }

    TEST(Biquad, aFrequencyBeyondHalfTheRateIsHeldJustBelowIt)
    {
        // A frequency of three times the rate yields exactly the coefficients designed at 0.499 of
        // the rate.
        TDXBiquad beyond = Designed(TDXIIRMode::iirLowpass, 0.7071, 3 * kRate);
        TDXBiquad below = Designed(TDXIIRMode::iirLowpass, 0.7071, 0.499 * kRate);
        EXPECT_EQ(beyond.c0, below.c0);
        EXPECT_EQ(beyond.c1, below.c1);
        EXPECT_EQ(beyond.c2, below.c2);
    }

} // namespace
} // namespace nd
