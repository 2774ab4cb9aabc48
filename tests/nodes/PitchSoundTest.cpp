// The pitch shifter as a listener hears it, rendered through the offline device with the sound
// graph's settings (a ring of 2205 samples, a Hanning window of 100 entries, level 4095): a sine
// moves by the speed factor and comes out about 6 dB quieter.
#include "OfflineGraph.h"

#include "devices/SignalMeasures.h"
#include "nodes/TzmDXTransPitch.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace nd::test {
namespace pitch_sound_test {

    constexpr int kRate = 44100;

    // The frequency between lowHz and highHz where the spectrum of samples peaks: a coarse scan,
    // then a fine one around the best coarse step.
    double PeakFrequency(std::span<const std::int32_t> samples, double lowHz, double highHz)
    {
        const auto best = [&](double from, double to, double step) {
            double bestHz = from, bestLevel = -1.0;
            for (double hz = from; hz <= to; hz += step) {
                const double level = ToneAmplitude(samples, hz, kRate);
                if (level > bestLevel) {
                    bestLevel = level;
                    bestHz = hz;
                }
            }
            return bestHz;
        };
        const double coarse = best(lowHz, highHz, 5.0);
        return best(coarse - 5.0, coarse + 5.0, 0.25);
    }

    struct SpeedCase {
        double speed;
        double expectedHz;
    };

    TEST(PitchSound, aSineMovesByTheSpeedFactorAndComesOutSixDecibelsDown)
    {
        for (const SpeedCase c : { SpeedCase { 2.0, 880.0 }, SpeedCase { 0.5, 220.0 },
                 SpeedCase { 1.0, 440.0 }, SpeedCase { 1.5, 660.0 } }) {
            SCOPED_TRACE("speed " + std::to_string(c.speed));
            OfflineGraph graph(kRate, 256, 1);
            constexpr std::size_t kSettle = 4096, kMeasure = 8192;
            graph.SetSources({ Sine(440.0, kRate, kSettle + kMeasure, 10000.0) });
            auto* pitch = graph.Add<TzmDXTransPitch>("PitchL", { "In0" });
            pitch->SetzmDXSampleCountBuffer(2205);
            pitch->SetzmDXSpeed(c.speed);
            graph.Output("PitchL", 0);

            const auto out = graph.Render(kSettle + kMeasure)[0];
            const std::span<const std::int32_t> heard(out.data() + kSettle, kMeasure);
            const double peak = PeakFrequency(heard, 100.0, 1500.0);
            EXPECT_NEAR(peak, c.expectedHz, c.expectedHz * 0.01);
            const double level = ToneAmplitude(heard, c.expectedHz, kRate);
            EXPECT_NEAR(RatioDb(level, 10000.0), RatioDb(4095.0, 8192.0), 1.0);
        }
    }

} // namespace pitch_sound_test
} // namespace nd::test
