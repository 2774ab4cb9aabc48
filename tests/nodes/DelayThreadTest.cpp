// The audio thread pulls a delay node while the GUI thread rebuilds its window table, grows its
// ring and moves its delay; run under ThreadSanitizer and AddressSanitizer this catches a table
// or ring handed over unprotected, freed while in use, or read beyond its end.
#include "AudioCycleThread.h"
#include "TableTestKit.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A delay of 64-sample blocks recording a source that counts 0 ... 999 over and over; not
    // running yet.
    TzmDXTransDelay* DelayOnACountingSource(Component& form)
    {
        auto* src = new SignalSource(&form, [](std::int64_t n) { return n % 1000; });
        src->SetName("Src");
        auto* delay = new TzmDXTransDelay(&form);
        delay->SetName("Delay");
        delay->SetzmDXSampleCountDSP(64);
        delay->SetzmDXInputList({ "Src" });
        return delay;
    }

    TEST(DelayThreads, tablesAndRingsBuiltOnTheGuiThreadReachTheRunningAudioThreadSafely)
    {
        Component form(nullptr);
        TzmDXTransDelay* delay = DelayOnACountingSource(form);
        delay->SetzmDXMorphTime(0.01);
        delay->SetRunning(true);

        AudioCycleThread audio([&](bool toggle) -> std::int64_t {
            const std::int32_t* block = delay->GetOutput(64, toggle);
            const TableSlot& window = delay->ActiveTable(); // what a grain engine reads
            return block[63] + window.data[window.length - 1];
        });

        TDXMsg tick = MakeMsg("M_Timer1");
        for (int i = 1; i <= 300; ++i) {
            delay->SetzmDXWindowType(static_cast<TDXWindowingtype>(i % kWindowTypeCount));
            delay->SetzmDXSampleCountTable(16 + i % 50);
            delay->SetzmDXSampleCountBuffer(16 + 40 * i);
            delay->SetzmDXDelaySampleCount(i * 37 % (16 + 40 * i));
            if (i % 10 == 0)
                delay->MessageReceive(nullptr, tick);
            if (i % 7 == 0)
                audio.AwaitCycles(); // now and then, as real cycles would
        }
        audio.Stop();

        EXPECT_EQ(delay->RingLength(), 16 + 40 * 300);
        EXPECT_EQ(delay->ActiveTable().length, 16 + 300 % 50);
        std::vector<std::int32_t> expected(16 + 300 % 50);
        FillWindow(static_cast<TDXWindowingtype>(300 % kWindowTypeCount), expected, 32767);
        const auto s = delay->ActiveTable().Samples();
        EXPECT_EQ(std::vector<std::int32_t>(s.begin(), s.end()), expected);
    }

    // A view asks for copies of the newest samples while the audio thread records: every copy is
    // one unbroken run of the source, never a mix of two cycles.
    TEST(DelayThreads, copiesForAViewAreWholeRunsOfTheRecording)
    {
        Component form(nullptr);
        TzmDXTransDelay* delay = DelayOnACountingSource(form);
        delay->SetzmDXSampleCountBuffer(500);
        delay->SetRunning(true);

        AudioCycleThread audio(
            [&](bool toggle) -> std::int64_t { return delay->GetOutput(64, toggle)[63]; });
        audio.AwaitCycles(); // the ring holds 500 recorded samples from here on
        audio.AwaitCycles();
        audio.AwaitCycles();
        audio.AwaitCycles();
        int copies = 0;
        std::vector<std::int32_t> copy;
        for (int i = 0; i < 200; ++i) {
            delay->RequestViewSnapshot(200);
            if (i % 3 != 0)
                audio.AwaitCycles(); // mostly answered; sometimes asked again while open
            if (!delay->TakeViewSnapshot(copy))
                continue;
            ++copies;
            ASSERT_EQ(copy.size(), 200u);
            for (std::size_t k = 1; k < copy.size(); ++k)
                ASSERT_EQ(copy[k], (copy[k - 1] + 1) % 1000) << "copy " << copies << " at " << k;
        }
        audio.Stop();
        EXPECT_GT(copies, 10);
    }

} // namespace
} // namespace nd::test
