// The pitch shifter as a listener hears it, rendered through the offline device with the sound
// graph's settings (a ring of 2205 samples, a Hanning window of 100 entries, level 4095): a sine
// moves by the speed factor and comes out about 6 dB quieter.
#include "OfflineGraph.h"

#include "nodes/TzmDXTransPitch.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace nd::test {
namespace pitch_sound_test {

    constexpr int kRate = 44100;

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
            const double peak = PeakFrequency(heard, kRate, 100.0, 1500.0, 5.0);
            EXPECT_NEAR(peak, c.expectedHz, c.expectedHz * 0.01);
            const double level = ToneAmplitude(heard, c.expectedHz, kRate);
            EXPECT_NEAR(RatioDb(level, 10000.0), RatioDb(4095.0, 8192.0), 1.0);
        }
    }

} // namespace pitch_sound_test
} // namespace nd::test
