// The delay node: its delay and ring properties and their bounds, the messages, the second input
// that modulates the delay, ring resizes asked for while running, and its sheet block.
#include "TableTestKit.h"

#include "engine/ClassInfo.h"
#include "engine/MessageProbe.h"
#include "engine/TzmDXMessager.h"
#include "nodes/NodeClasses.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace nd::test {
namespace {

    constexpr int kBlock = 64;

    // Sample n of the source is n + 1: a zero can only come from an empty ring.
    std::int32_t Delayed(std::int64_t n, std::int64_t d)
    {
        // Source sample n - d, valued n - d + 1, or 0 before the delay has that much history;
        // frames are 64-bit.
        return n >= d ? static_cast<std::int32_t>(n - d + 1) : 0;
    }

    // Ramp source "Src", control source "Ctl" (a constant that can be changed) and a delay node
    // "Delay" pulled block by block.
    struct DelayGraph : testing::Test {
        Component form { nullptr };
        // Read by the Ctl source's lambda on every pull, so a change takes effect from the next
        // block.
        std::atomic<std::int32_t> control { 0 };
        StarvableDelay* delay = nullptr;
        std::int64_t frame = 0; // the source frame of the next block
        // Flipped on every Pull and passed to GetOutput as the cycle flag, so each pull counts as
        // a new cycle.
        bool toggle = false;

        void SetUp() override
        {
            auto* src = new SignalSource(&form, [](std::int64_t n) { return n + 1; });
            src->SetName("Src");
            auto* ctl = new SignalSource(&form, [this](std::int64_t) { return control.load(); });
            ctl->SetName("Ctl");
            delay = new StarvableDelay(&form);
            delay->SetName("Delay");
            delay->SetzmDXSampleCountDSP(kBlock);
            // Only Src at first; UseControlInput adds Ctl as the second input, which switches the
            // node to the modulated delay.
            delay->SetzmDXInputList({ "Src" });
        }
        void UseControlInput() { delay->SetzmDXInputList({ "Src", "Ctl" }); }

        // One cycle; returns the block and where it started in the source.
        std::vector<std::int32_t> Pull()
        {
            toggle = !toggle;
            const std::int32_t* block = delay->GetOutput(kBlock, toggle);
            frame += kBlock;
            return { block, block + kBlock };
        }
        // Pulls blocks cycles and checks every sample against the delay d.
        void ExpectDelay(int cycles, int d)
        {
            for (int c = 0; c < cycles; ++c) {
                // Taken before Pull, which advances frame by one block.
                const std::int64_t first = frame;
                const auto out = Pull();
                for (int i = 0; i < kBlock; ++i)
                    ASSERT_EQ(out[i], Delayed(first + i, d)) << "sample " << first + i;
            }
        }
    };

    TEST_F(DelayGraph, delayOfZeroWithoutAGlidePassesTheInputUnchanged) { ExpectDelay(4, 0); }

    TEST_F(DelayGraph, fixedDelayOutputsTheInputThatManySamplesEarlier)
    {
        // The ring is set before the delay because the delay is clamped against it, as the next
        // test shows.
        delay->SetzmDXSampleCountBuffer(2000);
        delay->SetzmDXDelaySampleCount(1000);
        ExpectDelay(40, 1000);
    }

    TEST_F(DelayGraph, delayIsClampedToTwoBelowTheRingAskedFor)
    {
        struct Case {
            int buffer;
            double seconds;
            std::int32_t expected;
        };
        // Ring 16 caps 44100 samples at 14; 0.01 s is 441 samples; 5 s on a 1000 ring caps at 998;
        // a negative time gives 0. The time read back is the count over 44100.
        for (const Case c : std::vector<Case> {
                 { 16, 1.0, 14 }, { 1000, 0.01, 441 }, { 1000, 5.0, 998 }, { 1000, -1.0, 0 } }) {
            delay->SetzmDXSampleCountBuffer(c.buffer);
            delay->SetzmDXDelayTime(c.seconds);
            EXPECT_EQ(delay->zmDXDelaySampleCount(), c.expected) << c.buffer << ", " << c.seconds;
            EXPECT_DOUBLE_EQ(delay->zmDXDelayTime(), c.expected / 44100.0);
        }
        // 0.0001 s is 4.41 samples, raised to the floor of 16; 0.5 s is 22050.
        delay->SetzmDXSampleCountBufferTime(0.0001);
        EXPECT_EQ(delay->zmDXSampleCountBuffer(), 16) << "never below 16";
        delay->SetzmDXSampleCountBufferTime(0.5);
        EXPECT_EQ(delay->zmDXSampleCountBuffer(), 22050);
        EXPECT_DOUBLE_EQ(delay->zmDXSampleCountBufferTime(), 0.5);
    }

    TEST_F(DelayGraph, delayTimeMessageSetsTheDelayAndTheSetterAnnouncesTheNewTime)
    {
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        std::vector<double> announced;
        probe->onReceive = [&](TDXMsg& msg) {
            if (msg.Name == "M_ValueDoubleBoostL")
                announced.push_back(msg.DblValue);
        };
        delay->zmDXMessagerLink().SetMessager(hub);
        delay->SetzmDXMessageDelayTime("M_ValueDoubleBoostL");
        // A 220500-sample ring, so the 22050 the message asks for is not clamped.
        delay->SetzmDXSampleCountBuffer(220500);

        TDXMsg msg = MakeMsg("M_ValueDoubleBoostL");
        msg.DblValue = 0.5;
        // 0.5 s at 44100 Hz is 22050 samples.
        delay->zmDXMessagerLink().Deliver(nullptr, msg);
        EXPECT_EQ(delay->zmDXDelaySampleCount(), 22050);
        EXPECT_TRUE(announced.empty()) << "a received value is not sent back";

        // Set directly, 441 samples are announced on the same message name as 441 / 44100 = 0.01
        // s.
        delay->SetzmDXDelaySampleCount(441);
        EXPECT_EQ(announced, std::vector<double> { 0.01 });
    }

    TEST_F(DelayGraph, ringGrowsOnlyAndASmallerRequestKeepsTheLargerRingButClampsTheDelay)
    {
        delay->SetzmDXSampleCountBuffer(1000);
        delay->SetzmDXDelaySampleCount(900);
        EXPECT_EQ(delay->RingLength(), 1000);

        // A smaller request keeps the 1000-entry ring; the reported size becomes 500 and the delay
        // drops to 500 - 2 = 498.
        delay->SetzmDXSampleCountBuffer(500);
        EXPECT_EQ(delay->RingLength(), 1000);
        EXPECT_EQ(delay->zmDXSampleCountBuffer(), 500);
        EXPECT_EQ(delay->zmDXDelaySampleCount(), 498);
        ExpectDelay(20, 498);
    }

    TEST_F(DelayGraph, resizeAskedForWhileRunningWaitsForTheNextCycleAndNoReadPassesTheRingInUse)
    {
        UseControlInput();
        delay->SetzmDXSampleCountBuffer(100);
        delay->SetzmDXControlDepth(0.1);
        control = 1000000; // asks for 100000 samples
        delay->SetRunning(true);
        // 1000000 * 0.1 = 100000 on a base of 0 is held at 99, the 100-entry ring less one.
        ExpectDelay(4, 99);

        delay->SetzmDXSampleCountBuffer(5000);
        EXPECT_EQ(delay->zmDXSampleCountBuffer(), 5000);
        EXPECT_EQ(delay->RingLength(), 100) << "not before the next cycle";

        // A cycle that was already under way when the size was asked for: its sources have
        // delivered, the delay processes with the ring it has.
        auto* src = As<TzmDXTrans>(form.FindComponent("Src"));
        auto* ctl = As<TzmDXTrans>(form.FindComponent("Ctl"));
        const std::int64_t first = frame;
        // Sources first, then the delay's Process with both blocks, as a cycle runs; the ring is
        // still 100, so reads stay at delay 99.
        src->Process(nullptr, {}, kBlock);
        ctl->Process(nullptr, {}, kBlock);
        const std::int32_t* blocks[] = { src->Buffer(), ctl->Buffer() };
        delay->Process(blocks[0], blocks, kBlock);
        frame += kBlock;
        for (int i = 0; i < kBlock; ++i)
            ASSERT_EQ(delay->Buffer()[i], Delayed(first + i, 99)) << "sample " << first + i;

        // Control 0 leaves the modulated delay at its base of 4000.
        control = 0;
        delay->SetzmDXDelaySampleCount(4000);
        Pull(); // the next cycle takes the larger ring
        EXPECT_EQ(delay->RingLength(), 5000);
        // 62 more pulls make 4032 samples recorded into the grown ring since the resize, enough
        // for the 4000-back reads checked next to find recorded input.
        for (int c = 0; c < 4000 / kBlock; ++c)
            Pull();
        ExpectDelay(4, 4000);
    }

    TEST_F(DelayGraph, resizeCarriesTheRecordingOverSoTheDelayReadsOnSeamlessly)
    {
        delay->SetzmDXSampleCountBuffer(100);
        delay->SetzmDXDelaySampleCount(90);
        delay->SetRunning(true);
        ExpectDelay(5, 90);
        // Growing 100 -> 150 while running carries the recording over, so the 90-back reads go on
        // without a gap.
        delay->SetzmDXSampleCountBuffer(150);
        ExpectDelay(5, 90);
        EXPECT_EQ(delay->RingLength(), 150);
    }

    TEST_F(DelayGraph, withoutMemoryForALargerRingTheRingInUseAndItsRecordingStay)
    {
        // Folders with English texts so the out-of-memory dialog's text can be compared with
        // kOutOfMemoryText; RecordingDialogs records the dialog calls.
        ScopedDataFolders folders;
        WriteEnglishTexts(folders);
        RecordingDialogs dialogs;
        delay->SetzmDXSampleCountBuffer(1000);
        delay->SetzmDXDelaySampleCount(700);
        delay->SetRunning(true);
        ExpectDelay(20, 700);
        // From here the node cannot get a ring larger than 1000 entries.
        delay->failAbove = 1000;

        delay->SetzmDXSampleCountBuffer(100000);

        // The failed request is dropped entirely: size, ring and recording stay, and one dialog
        // reports it.
        EXPECT_EQ(delay->zmDXSampleCountBuffer(), 1000);
        EXPECT_EQ(delay->RingLength(), 1000);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, kOutOfMemoryText);
        ExpectDelay(20, 700);
    }

    TEST_F(DelayGraph, secondInputModulatesTheDelayWithoutAGlide)
    {
        UseControlInput();
        delay->SetzmDXSampleCountBuffer(1000);
        delay->SetzmDXDelaySampleCount(100);
        delay->SetzmDXMorphTime(10.0); // would glide for seconds; the modulated path does not
        delay->SetzmDXControlDepth(0.1);
        control = 200;
        // The delay is 100 + 200 * 0.1 = 120, reached at once.
        ExpectDelay(10, 120);
        control = -3000; // 100 - 300: clamped to 0
        ExpectDelay(2, 0);
    }

    TEST_F(DelayGraph, sheetBlockCarriesDelayRingAndDepth)
    {
        delay->SetzmDXSampleCountBuffer(5000);
        delay->SetzmDXDelaySampleCount(4321);
        delay->SetzmDXControlDepth(0.25);
        MemoryStream saved;
        delay->SaveToStream(saved);

        struct Case {
            bool bufferLoad;
            TDXSampleCount expectedBuffer;
        };
        // Loading with bufferLoad set takes the stored ring of 5000 over the copy's 16; with it
        // cleared the copy keeps its 220500.
        for (const Case c : { Case { true, 5000 }, Case { false, 220500 } }) {
            auto* copy = new TzmDXTransDelay(&form);
            copy->SetzmDXSampleCountBuffer(c.bufferLoad ? 16 : 220500);
            copy->SetzmDXSampleCountBufferLoad(c.bufferLoad);
            saved.Seek(0);
            copy->LoadFromStream(saved, 7);
            // The load consumes the whole saved block.
            EXPECT_EQ(saved.Remaining(), 0);
            EXPECT_EQ(copy->zmDXSampleCountBuffer(), c.expectedBuffer);
            EXPECT_EQ(copy->zmDXDelaySampleCount(), 4321)
                << "the stored delay is not cut to the ring in use before loading";
            EXPECT_DOUBLE_EQ(copy->zmDXControlDepth(), 0.25);
        }
    }

    TEST(DelayClass, publishesItsDelayRingLevelDepthAndGlidePropertiesByName)
    {
        RegisterNodeClasses();
        // RegisterNodeClasses fills the registry that Find looks classes up in by name.
        const ClassInfo* info = ClassRegistry::Find("TzmDXTransDelay");
        ASSERT_NE(info, nullptr);
        for (const char* name : { "zmDXDelaySampleCount", "zmDXDelayTime", "zmDXdb0Level",
                 "zmDXControlDepth", "zmDXMessageDelayTime", "zmDXSampleCountBuffer",
                 "zmDXSampleCountBufferTime", "zmDXSampleCountBufferLoad", "zmDXMorphTime",
                 "zmDXMessageMorphTime", "zmDXMessageMorphCommand", "zmDXInputList" })
            EXPECT_NE(info->FindProperty(name), nullptr) << name;
        // Window, table and file properties are not published for the delay.
        for (const char* name : { "zmDXWindowType", "zmDXSampleCountTable", "zmDXFilename" })
            EXPECT_EQ(info->FindProperty(name), nullptr) << name << " is not the delay's";

        Component form(nullptr);
        Component* node = info->create(&form);
        // A 44100 ring lets 0.5 s through unclamped as 22050 samples; depth reads back its default
        // of 0.1.
        info->FindProperty("zmDXSampleCountBuffer")->set(*node, std::int64_t { 44100 });
        info->FindProperty("zmDXDelayTime")->set(*node, 0.5);
        EXPECT_EQ(As<TzmDXTransDelay>(node)->zmDXDelaySampleCount(), 22050);
        EXPECT_EQ(std::get<double>(info->FindProperty("zmDXControlDepth")->get(*node)), 0.1);
    }

} // namespace
} // namespace nd::test
