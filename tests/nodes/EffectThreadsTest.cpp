// The audio thread pulls a pitch shifter and a reverb while the GUI thread grows their rings and
// lines and moves their settings; under ThreadSanitizer and AddressSanitizer this catches memory
// handed over unprotected, freed while in use, or read beyond its end.
#include "AudioCycleThread.h"
#include "TableTestKit.h"

#include "nodes/TzmDXTransPitch.h"
#include "nodes/TzmDXTransReverb.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(EffectThreads, ringsAndLinesGrownOnTheGuiThreadReachTheRunningAudioThreadSafely)
    {
        Component form(nullptr);
        auto* src = new SignalSource(&form, [](std::int64_t n) { return n % 1000 - 500; });
        src->SetName("Src");
        auto* pitch = new TzmDXTransPitch(&form);
        pitch->SetName("Pitch");
        pitch->SetzmDXSampleCountDSP(64);
        pitch->SetzmDXInputList({ "Src" });
        pitch->SetzmDXMorphTime(0.01);
        auto* reverb = new TzmDXTransReverb(&form);
        reverb->SetName("Reverb");
        reverb->SetzmDXSampleCountDSP(64);
        reverb->SetzmDXInputList({ "Pitch" });
        reverb->SetzmDXMorphTime(0.01);
        reverb->SetRunning(true);

        AudioCycleThread audio(
            [&](bool toggle) -> std::int64_t { return reverb->GetOutput(64, toggle)[63]; });

        TDXMsg tick = MakeMsg("M_Timer1");
        constexpr int kSteps = 100;
        for (int i = 1; i <= kSteps; ++i) {
            pitch->SetzmDXSampleCountBuffer(16 + 37 * i);
            pitch->SetzmDXSpeed(0.25 * (i % 9));
            pitch->SetzmDXSampleCountTable(16 + i % 40);
            reverb->SetzmDXBufferincrease(i % 3 == 0 ? 3 * i : i);
            reverb->SetzmDXRoomsize((i % 11) / 10.0);
            reverb->SetzmDXDamp((i % 7) / 6.0);
            if (i % 10 == 0) {
                pitch->MessageReceive(nullptr, tick);
                reverb->MessageReceive(nullptr, tick);
            }
            if (i % 7 == 0)
                audio.AwaitCycles(); // now and then, as real cycles would
        }
        audio.Stop();

        EXPECT_EQ(pitch->RingLength(), 16 + 37 * kSteps);
        EXPECT_EQ(pitch->Shifter().RingLength(), 16 + 37 * kSteps);
        EXPECT_EQ(reverb->Kernel().Comb(0).Length(), 1116 + kSteps); // kSteps % 3 != 0
        EXPECT_EQ(reverb->Kernel().Comb(0).Allocated(), 1116 + 3 * 99); // the largest asked for
    }

} // namespace
} // namespace nd::test
