// The grain engine as a listener hears it, rendered through the offline device: output
// bit-exact to a plain model of the grain rules, pitch moved by the reading speed, the pan law's
// silent side, the dealing of generators onto extra channels, and renders that repeat exactly.
#include "GrainTestKit.h"

#include "nodes/TDXBiquad.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nd::test {
namespace grain_sound_test {

    std::int32_t Saturate(std::int64_t v)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // The grain rules written out plainly for a rectangular window (1023 everywhere), speed 1,
    // pan 50 and no grain filter, in absolute time instead of a ring: what the node must give.
    struct Reference {
        std::vector<std::int32_t> left, right;
    };
    Reference ReferenceRender(const std::vector<std::int32_t>& input, const GrainSettings& s,
        int generators, std::int64_t birthSamples, int rate, std::size_t frames)
    {
        // What the ring records: the input through the 20 Hz high-pass.
        TDXBiquad highPass;
        Design(TDXIIRMode::iirHighpass, highPass, rate, 1.0, 20.0);
        std::vector<std::int32_t> recorded(frames);
        for (std::size_t t = 0; t < frames; ++t)
            recorded[t] = Run(highPass, t < input.size() ? input[t] : 0);

        // Births: generator i starts with the counter of generator i - 1 plus i birth times.
        std::vector<std::vector<std::int64_t>> births(static_cast<std::size_t>(generators));
        std::vector<std::int64_t> counter(static_cast<std::size_t>(generators), 0);
        for (int i = 1; i < generators; ++i)
            counter[i] = counter[i - 1] + i * birthSamples;
        for (std::size_t t = 0; t < frames; ++t)
            for (int i = 0; i < generators; ++i) {
                if (counter[i] < s.overlap) {
                    ++counter[i];
                } else {
                    counter[i] = 0;
                    births[i].push_back(static_cast<std::int64_t>(t));
                }
            }

        float volume = s.volume;
        const std::int32_t n = std::max(1, s.length / std::max(s.overlap, 1));
        if (n > 2)
            volume = volume / std::sqrt(static_cast<float>(n - 1));
        const auto gain = static_cast<std::int64_t>(std::nearbyint(volume * 1023.0));
        const std::int64_t gainLeft = 32767 * gain / 32768;
        const std::int64_t gainRight = gain;

        Reference out { std::vector<std::int32_t>(frames), std::vector<std::int32_t>(frames) };
        for (int i = 0; i < generators; ++i)
            for (std::int64_t born : births[i])
                for (std::int64_t k = 0; k <= s.length; ++k) {
                    const std::int64_t t = born + k;
                    if (t >= static_cast<std::int64_t>(frames))
                        break;
                    const std::int64_t source = born - s.delay - (s.length - k);
                    const std::int64_t x = source >= 0 ? recorded[source] : 0;
                    const std::int64_t v = Saturate((1023 * x) >> 10);
                    out.left[t] = Saturate(out.left[t] + ((v * gainLeft) >> 10));
                    out.right[t] = Saturate(out.right[t] + ((v * gainRight) >> 10));
                }
        return out;
    }

    struct ExactCase {
        const char* name;
        GrainSettings settings;
        int generators;
        double birthTimeSeconds;
    };

    TEST(GrainSound, rectangularGrainsAtSpeedOneMatchThePlainModelOfTheRulesBitForBit)
    {
        constexpr int kRate = 8000;
        // 40000 frames: more than the 4-second ring, so reads also cross its end.
        constexpr std::size_t kFrames = 40000;
        const std::vector<ExactCase> cases {
            { "one generator", { .length = 400, .overlap = 99 }, 1, 0.0 },
            { "two generators with delay and birth time",
                { .length = 400, .delay = 300, .overlap = 99, .volume = 0.8f }, 2, 0.005 },
            { "sparse grains", { .length = 50, .delay = 1000, .overlap = 120, .volume = 3.0f }, 3,
                0.01 },
            { "loud grains clip", { .length = 200, .overlap = 250, .volume = 1.0e6f }, 1, 0.0 },
        };
        const auto input = BusySignal(kFrames);
        for (const ExactCase& c : cases) {
            SCOPED_TRACE(c.name);
            GrainGraph g(kRate);
            g.SetInput(input);
            g.Configure(c.settings, c.generators);
            g.node->SetzmDXGeneratorBirthTime(c.birthTimeSeconds);
            const auto out = g.Render(kFrames);
            const Reference expected = ReferenceRender(input, c.settings, c.generators,
                std::lround(kRate * c.birthTimeSeconds), kRate, kFrames);
            ASSERT_GT(PeakMagnitude(expected.left), 0);
            EXPECT_EQ(out[0], expected.left);
            EXPECT_EQ(out[1], expected.right);
        }
    }

    TEST(GrainSound, loudGrainsClipAtTheSampleRangeInsteadOfWrappingIntoNoise)
    {
        GrainGraph g(8000);
        const auto input = BusySignal(4000);
        g.SetInput(input);
        g.Configure({ .length = 200, .overlap = 250, .volume = 1.0e6f });
        const auto left = g.Render(4000)[0];
        const auto top
            = std::count(left.begin(), left.end(), std::numeric_limits<std::int32_t>::max());
        const auto bottom
            = std::count(left.begin(), left.end(), std::numeric_limits<std::int32_t>::min());
        EXPECT_GT(top, 100);
        EXPECT_GT(bottom, 100);
        // Wrapped products would flip signs between neighbours at full scale.
        EXPECT_LT(LargestJump(left), std::int64_t { 1 } << 32);
    }

    TEST(GrainSound, sineAtSpeedTwoPeaksAnOctaveUp)
    {
        constexpr int kRate = 44100;
        GrainGraph g(kRate, 256);
        g.SetInput(Sine(441.0, kRate, 44100, 10000.0));
        g.Configure({ .length = 4410, .overlap = 2205, .speed = 2.0f }, 1, TDXIIRMode::iirBypass,
            TDXWindowingtype::grwHanning);
        const auto left = g.Render(44100)[0];
        const std::vector<std::int32_t> settled(left.begin() + 22050, left.end());
        EXPECT_NEAR(PeakFrequency(settled, kRate, 600, 1200), 882.0, 8.82);
        EXPECT_GT(ToneAmplitude(settled, 882.0, kRate), 10 * ToneAmplitude(settled, 441.0, kRate));
    }

    TEST(GrainSound, panZeroLeavesTheRightOutputSilentAndPanHundredTheLeftAlmostSilent)
    {
        GrainGraph g(8000);
        g.SetInput(BusySignal(8000));
        g.Configure({ .length = 400, .overlap = 99, .pan = 0.0f });
        auto out = g.Render(8000);
        EXPECT_TRUE(IsSilent(out[1]));
        EXPECT_GT(Rms(out[0]), 1000.0);

        g.node->settings.pan = 100.0f;
        out = g.Render(8000);
        // The far side is 100 dB down: its gain rounds to 0.
        EXPECT_TRUE(IsSilent(std::vector<std::int32_t>(out[0].begin() + 1000, out[0].end())));
        EXPECT_GT(Rms(out[1]), 1000.0);
    }

    struct DealCase {
        int generator;
        float pan;
        int fedChannel; // output 2 or 3, which equals the left (even) or right (odd) output
    };

    TEST(GrainSound, generatorsAreDealtRoundRobinOverTheChannelsAfterTheRightOne)
    {
        // Channels 1 (right), 2 and 3: generator 0 feeds 2 with the left gain, 1 feeds 3 with
        // the right gain, 2 feeds 2 again.
        const std::vector<DealCase> cases { { 0, 0.0f, 2 }, { 1, 100.0f, 3 }, { 2, 0.0f, 2 },
            { 1, 0.0f, 3 } };
        for (const DealCase& c : cases) {
            SCOPED_TRACE(
                "generator " + std::to_string(c.generator) + " at pan " + std::to_string(c.pan));
            GrainGraph g(8000, 64, 2);
            g.SetInput(BusySignal(4000));
            g.Configure({ .length = 300, .overlap = 99, .pan = c.pan }, 3);
            g.node->soundingGenerator = c.generator;
            const auto out = g.Render(4000);
            const int other = c.fedChannel == 2 ? 3 : 2;
            EXPECT_EQ(out[c.fedChannel], out[c.generator % 2 == 0 ? 0 : 1]);
            EXPECT_TRUE(IsSilent(out[other]));
            EXPECT_GT(Rms(out[0]) + Rms(out[1]), 1000.0);
        }
    }

    TEST(GrainSound, twoRendersOfTheSameSettingsAreIdentical)
    {
        auto render = [] {
            GrainGraph g(22050, 128, 1);
            g.SetInput(BusySignal(22050));
            g.Configure({ .length = 2000,
                            .delay = 500,
                            .overlap = 300,
                            .speed = -1.5f,
                            .sweep = 0.7f,
                            .pan = 30.0f,
                            .filterFreq = 2000.0f,
                            .filterQ = 20.0f },
                4, TDXIIRMode::iirBandpass, TDXWindowingtype::grwHanning);
            g.node->SetzmDXGeneratorBirthTime(0.01);
            return g.Render(22050);
        };
        const auto first = render();
        EXPECT_GT(Rms(first[0]), 100.0);
        EXPECT_EQ(first, render());
    }

} // namespace grain_sound_test
} // namespace nd::test
