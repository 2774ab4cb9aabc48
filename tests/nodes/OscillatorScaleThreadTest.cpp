// The audio thread pulls an oscillator, a scale node and a resample node while the GUI thread
// builds new waveforms and curves, moves the pitch and the ratio and stops the glide; under
// ThreadSanitizer and AddressSanitizer this catches a table or curve handed over unprotected,
// freed while in use, or read beyond its end.
#include "AudioCycleThread.h"
#include "TableTestKit.h"

#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransReSample.h"
#include "nodes/TzmDXTransScale.h"

#include <gtest/gtest.h>

#include <string>

namespace nd::test {
namespace {

    TEST(OscillatorScaleThreads, waveformsAndCurvesBuiltOnTheGuiThreadReachTheAudioThreadSafely)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetName("DCO1");
        auto* re = new TzmDXTransReSample(&form);
        re->SetName("ReSampleDCO");
        re->SetzmDXInputList({ "DCO1" });
        auto* scale = new TzmDXTransScale(&form);
        scale->SetName("Scale");
        scale->SetzmDXInputList({ "ReSampleDCO" });
        scale->SetzmDXSampleCountDSP(64);
        for (TzmDXTrans* node : { static_cast<TzmDXTrans*>(dco), static_cast<TzmDXTrans*>(re),
                 static_cast<TzmDXTrans*>(scale) })
            node->SetzmDXMorphTime(0.01);
        scale->SetRunning(true);

        AudioCycleThread audio(
            [&](bool toggle) -> std::int64_t { return scale->GetOutput(64, toggle)[63]; });

        TDXMsg tick = MakeMsg("M_Timer1");
        TDXMsg morphStop = MakeMsg("M_MorphCommand");
        morphStop.IntValue = kMorphCommandStop;
        for (int i = 1; i <= 120; ++i) {
            dco->SetzmDXDCOType(static_cast<TDXDCOMode>(i % kDcoModeCount));
            dco->SetzmDXSampleCountTable(16 + i % 70);
            dco->SetzmDXFrequency(100.0 + i);
            dco->SetzmDXMidiKey(static_cast<TDXMidiKey>(i % 128));
            re->SetzmDXReSample(0.5 + (i % 4) * 0.5);
            scale->SetzmDXMode(static_cast<TDXScaleMode>(i % 3));
            scale->SetzmDXPointsText(
                "-90 -90 false\n" + std::to_string(-(i % 60)) + " -20 true\n" + "40 -20 false");
            if (i % 10 == 0) {
                for (TzmDXTrans* node : { static_cast<TzmDXTrans*>(dco),
                         static_cast<TzmDXTrans*>(re), static_cast<TzmDXTrans*>(scale) }) {
                    node->MessageReceive(nullptr, tick);
                    node->MessageReceive(nullptr, morphStop);
                }
            }
            if (i % 7 == 0)
                audio.AwaitCycles(); // now and then, as real cycles would
        }
        audio.Stop();

        EXPECT_EQ(dco->ActiveTable().length, 16 + 120 % 70);
        std::vector<std::int32_t> expected(16 + 120 % 70);
        ProgramRandom unused;
        FillDcoWaveform(static_cast<TDXDCOMode>(120 % kDcoModeCount), 50, expected, 32767, unused);
        const auto s = dco->ActiveTable().Samples();
        EXPECT_EQ(std::vector<std::int32_t>(s.begin(), s.end()), expected);
    }

} // namespace
} // namespace nd::test
