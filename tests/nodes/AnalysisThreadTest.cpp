// The audio thread pulls a chain of analysis nodes while the GUI thread reads their levels, asks
// their queries, ticks the trigger, reads and releases oscilloscope captures, resizes the capture
// and starts morphs; run under ThreadSanitizer and AddressSanitizer this catches a value handed
// across unprotected, a capture read while it is recorded over, or a ring read past its end.
#include "TableTestKit.h"
#include "engine/TDXMsg.h"
#include "nodes/TzmDXAnalyseEnvelope.h"
#include "nodes/TzmDXAnalyseMorph.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "nodes/TzmDXAnalyseTrigger.h"
#include "nodes/TzmDXAnalyseTriggerBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nd::test {
namespace {

    TEST(AnalysisThreads, theGuiReadsWhatTheAudioThreadMeasuresWithoutRaces)
    {
        constexpr int kBlock = 64;
        Component form(nullptr);
        // A sawtooth from -700 to 799: every block crosses zero and reaches the trigger level.
        auto* src = new SignalSource(
            &form, [](std::int64_t n) { return static_cast<std::int32_t>(n * 50 % 1500) - 700; });
        src->SetName("Src");
        auto* peak = new TzmDXAnalysePeak(&form);
        peak->SetName("Peak");
        peak->SetzmDXInputList({ "Src" });
        auto* trigger = new TzmDXAnalyseTrigger(&form);
        trigger->SetName("Trigger");
        trigger->SetzmDXInputList({ "Peak" });
        trigger->SetzmDXTriggerLevel(600);
        trigger->SetzmDXTriggerTimeOut(1);
        auto* scope = new TzmDXAnalyseTriggerBuffer(&form);
        scope->SetName("Scope");
        scope->SetzmDXInputList({ "Trigger" });
        scope->SetzmDXSampleCountBuffer(100);
        auto* envelope = new TzmDXAnalyseEnvelope(&form);
        envelope->SetName("Envelope");
        envelope->SetzmDXInputList({ "Scope" });
        auto* morph = new TzmDXAnalyseMorph(&form);
        morph->SetName("Morph");
        morph->SetzmDXMorphTime(0.01);
        for (TzmDXTrans* sink : std::initializer_list<TzmDXTrans*> { envelope, morph }) {
            sink->SetzmDXSampleCountDSP(kBlock);
            sink->SetRunning(true);
        }

        std::atomic<bool> stop { false };
        std::atomic<long> cycles { 0 };
        volatile std::int64_t sink = 0;
        std::thread audio([&] {
            bool toggle = false;
            while (!stop.load()) {
                toggle = !toggle;
                sink = envelope->GetOutput(kBlock, toggle)[kBlock - 1];
                morph->GetOutput(kBlock, toggle);
                cycles.fetch_add(1);
            }
        });

        TDXMsg timer1 = MakeMsg("M_Timer1"), timer2 = MakeMsg("M_Timer2");
        TDXMsg askPeak = MakeMsg("M_GET_PeakLeveldB");
        std::int64_t checksum = 0;
        int captures = 0;
        for (int i = 1; i <= 60; ++i) {
            peak->MessageReceive(nullptr, timer2);
            peak->MessageReceive(nullptr, askPeak);
            checksum += peak->zmDXPeakLevel() + peak->zmDXHoldLevel();
            trigger->MessageReceive(nullptr, timer1);
            scope->MessageReceive(nullptr, timer1); // frees replaced rings
            if (scope->zmDXBufferReady()) {
                for (std::int32_t x : scope->CapturedSamples())
                    checksum += x;
                ++captures;
                scope->SetzmDXBufferReady(false);
            }
            if (i % 10 == 0)
                scope->SetzmDXSampleCountBuffer(100 + 20 * i);
            if (i % 8 == 0)
                morph->SetzmDXMorphStart(true);
            checksum += morph->zmDXMorphProz();
            const long seen = cycles.load();
            while (i % 3 == 0 && cycles.load() < seen + 2)
                std::this_thread::yield();
        }
        stop = true;
        audio.join();
        for (TzmDXTrans* s : std::initializer_list<TzmDXTrans*> { envelope, morph })
            s->SetRunning(false);

        EXPECT_GT(captures, 0);
        EXPECT_GE(scope->RingLength(), 100);
        EXPECT_LE(peak->zmDXPeakLevel(), 800);
        EXPECT_NE(checksum, 0);
    }

} // namespace
} // namespace nd::test
