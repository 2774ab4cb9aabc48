// The spectrum display's arithmetic: a sine shows its amplitude at its own bin and little far
// from it; too few samples show nothing.
#include "app/FrequencyAmplitudes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace nd::test {
namespace {

    // Builds `run` integer samples of a sine with exactly cyclesPerRun periods across the run, so
    // the energy lands in a single bin. For example, with 5 cycles and a run of 128, sample i =
    // round(amplitude·sin(2π·5·i/128)).
    std::vector<std::int32_t> WholeCyclesSine(
        double cyclesPerRun, std::size_t run, double amplitude)
    {
        std::vector<std::int32_t> s(run);
        for (std::size_t i = 0; i < run; ++i)
            s[i] = static_cast<std::int32_t>(
                std::lround(amplitude * std::sin(2.0 * std::numbers::pi * cyclesPerRun * i / run)));
        return s;
    }

    TEST(AmplitudeSpectrum, aSineShowsItsAmplitudeAtItsBinAndLittleFarFromIt)
    {
        struct Case {
            std::size_t bin;
            double amplitude;
        };
        // A run of 2·kBins = 128 samples is passed for 64 bins, so a sine of c.bin cycles per run
        // must peak at bin c.bin.
        constexpr std::size_t kBins = 64;
        for (const Case c : { Case { 5, 1000.0 }, Case { 20, 16000.0 }, Case { 50, 300.0 } }) {
            const std::vector<float> a = AmplitudeSpectrum(
                WholeCyclesSine(static_cast<double>(c.bin), 2 * kBins, c.amplitude), kBins);
            ASSERT_EQ(a.size(), kBins);
            // The peak must be at the sine's own bin, and its value within 1% of the amplitude.
            EXPECT_EQ(std::max_element(a.begin(), a.end()) - a.begin(), static_cast<long>(c.bin));
            EXPECT_NEAR(a[c.bin], c.amplitude, c.amplitude * 0.01) << "bin " << c.bin;
            // Bins within two of the peak are skipped. Every other bin must stay below 1% of the
            // amplitude.
            for (std::size_t k = 0; k < kBins; ++k)
                if (k + 2 < c.bin || k > c.bin + 2)
                    EXPECT_LT(a[k], c.amplitude * 0.01) << "bin " << c.bin << ", at " << k;
        }
    }

    TEST(AmplitudeSpectrum, fewerSamplesThanTheRunShowNothing)
    {
        // 100 samples are fewer than the 128 that 64 bins take here, so the result is 64 zeros
        // rather than a partial spectrum.
        const std::vector<float> a = AmplitudeSpectrum(WholeCyclesSine(4.0, 100, 1000.0), 64);
        ASSERT_EQ(a.size(), 64u);
        EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return v == 0.0f; }));
    }

} // namespace
} // namespace nd::test
