/*
 * Tests the PCM-backed real-time device and its poll arithmetic against a fake backend. The
 * fixture opens one 128-frame ring at 48 kHz with 16-frame blocks, with manual polling. Each test
 * advances the fake hardware's position, calls PollOnce and reads the frames written after the
 * initial ring of silence. Errors found while polling are counted and held back until a GUI timer
 * message delivers them through OnzmDXInitError. The vanished-device tests check this both with
 * manual polling and with the device's own poll thread.
 */
#include "FakePcmBackend.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TestNodes.h"

#include "devices/DXPollArithmetic.h"
#include "devices/TzmDXDSP.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXOut.h"
#include "support/LanguageTables.h"
#include "support/SteppedLoadClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace nd::test {
namespace {

    TEST(DXPollArithmetic, timerPeriodFollowsRingInterruptsAndRate)
    {
        struct Case {
            std::int64_t ring;
            int interrupts, rate;
            std::int64_t ms;
        };
        // 8192 frames over 8 interrupts is 1024 frames, 23.2 ms at 44100 Hz, giving 23. 2048
        // frames at 22050 Hz is 92.9 ms, giving 92, so the result is truncated. The last case
        // needs 64-bit arithmetic.
        for (const Case& c : { Case { 8192, 8, 44100, 23 }, Case { 8192, 4, 22050, 92 },
                 Case { 16, 1000, 96000, 1 }, // never below 1 ms
                 Case { kMaxSampleCount, 1, 1, std::int64_t { kMaxSampleCount } * 1000 } })
            EXPECT_EQ(DXPollPeriodMs(c.ring, c.interrupts, c.rate), c.ms)
                << c.ring << " frames, " << c.interrupts << " interrupts, " << c.rate << " Hz";
        // 8192 / 44100 s is 185.8 ms, truncated to 185.
        EXPECT_EQ(DXLatencyMs(8192, 44100), 185);
        EXPECT_EQ(DXLatencyMs(kMaxSampleCount, 1000), kMaxSampleCount) << "no 32-bit overflow";
    }

    TEST(DXPollArithmetic, onlyWholeBlocksOfWhatTheRingCanHoldAreProcessed)
    {
        struct Case {
            std::int64_t avail, ring, block, blocks;
        };
        for (const Case& c : {
                 // Available frames are capped at ring - 1 before dividing by the block size. 1250
                 // gives 1 block, while 8192 and 100000 both become 8191, which gives 7. A block
                 // as large as the ring gives 0, and a negative count, an error, also gives 0.
                 Case { 1250, 8192, 1024, 1 }, // 5000 bytes: one block, the rest waits
                 Case { 8192, 8192, 1024, 7 }, // a full ring counts one frame short
                 Case { 100000, 8192, 1024, 7 },
                 Case { 8191, 8192, 8192, 0 }, // block as large as the ring never completes
                 Case { -32, 8192, 16, 0 },
             })
            EXPECT_EQ(DXWholeBlocks(c.avail, c.ring, c.block), c.blocks)
                << c.avail << " available of " << c.ring << ", block " << c.block;
    }

    // A device whose load clock the test sets: each poll idles idleStep and computes busyStep.
    using ClockedDSP = SteppedLoadClock<TzmDXDSP>;

    struct DXDevice : ::testing::Test {
        Component form { nullptr };
        FakePcmBackend backend;
        // The stepped clock lets a test set idleStep and busyStep to steer the device's measured
        // CPU load.
        ClockedDSP* device = new ClockedDSP(&form);
        std::vector<std::tuple<std::uint32_t, std::string, std::string, std::string>> errors;

        DXDevice()
        {
            device->SetBackend(&backend);
            // With manual polling nothing runs until a test calls PollOnce; the threaded test
            // turns it off.
            device->SetManualPolling(true);
            device->SetzmDXSampleRate(48000);
            device->SetzmDXSampleCountDSP(16);
            // A 128-frame ring with 16-frame blocks holds eight blocks; the start test expects
            // these values to give a 1 ms poll period.
            device->SetzmDXDeviceSampleCount(128);
            device->SetzmDXDeviceCountOutput(1);
            device->SetzmDXDeviceCountInput(1);
            device->SetOutputDeviceNo(0, 0);
            // Capture stays off unless a test chooses an input device.
            device->SetInputDeviceNo(0, kDXDeviceNone);
            // Each report is kept as code, action, error text and tip, in the order the callback
            // receives them.
            device->OnzmDXInitError
                = [this](std::uint32_t code, const std::string& action, const std::string& error,
                      const std::string& tip) { errors.emplace_back(code, action, error, tip); };
        }
        // The destructor body runs before any member is destroyed, so the device stops while the
        // fake backend still exists.
        ~DXDevice() override { device->SetzmDXDSPOn(false); }

        TzmDXOut* Out(const std::string& input, TDXChannel channel)
        {
            auto* out = new TzmDXOut(&form);
            out->SetName("Out" + std::to_string(channel));
            out->SetzmDXInputList({ input });
            out->SetzmDXChannel(channel);
            out->SetzmDXDSP(device);
            return out;
        }
        SumNode* Constant(const std::string& name, std::int32_t value)
        {
            auto* node = MakeNode<SumNode>(form, name);
            node->mode = imGenerate;
            node->offset = value;
            return node;
        }
        // Written frames after the ring of silence the start put ahead of the hardware.
        static std::int16_t Played(const FakePcmState& s, std::int64_t frame, int side)
        {
            // Skips the ring of silence written at start: with a 128-frame ring, played frame 3 is
            // written frame 131.
            return s.WrittenSample(s.ring + frame, side);
        }
    };

    TEST_F(DXDevice, startFillsTheRingWithSilenceAndEachPollPlaysTheWholeBlocksThatFit)
    {
        auto* source = MakeNode<CounterSource>(form, "Source");
        Out("Source", 0);
        Constant("Right", -7);
        Out("Right", 1);
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn());
        FakePcmState& pcm = backend.Out("default");
        EXPECT_EQ(pcm.written.size(), 128u * 2) << "one ring of silence before the start";
        EXPECT_EQ(pcm.starts, 1);
        EXPECT_EQ(device->PollPeriodMs(), 1);

        pcm.Advance(40); // two blocks and 8 frames
        device->PollOnce();
        // Two blocks of 16 frames with two sides each add 64 samples to the 256 of silence.
        ASSERT_EQ(pcm.written.size(), (128u + 32) * 2);
        EXPECT_EQ(source->processCalls, 2);
        for (int frame : { 0, 5, 15 })
            EXPECT_EQ(Played(pcm, frame, 0), 1000 + frame) << frame;
        EXPECT_EQ(Played(pcm, 16, 0), 2000) << "second block of the same poll";
        EXPECT_EQ(Played(pcm, 31, 1), -7);

        pcm.Advance(8); // the 8 left over and 8 more make one block
        device->PollOnce();
        EXPECT_EQ(pcm.written.size(), (128u + 48) * 2);
        EXPECT_FALSE(device->zmDXOverload());
    }

    TEST_F(DXDevice, channelsLieOnPairsAndAreClippedToSixteenBits)
    {
        device->SetzmDXDeviceCountOutput(2);
        // Each output device carries a pair of channels, so channel 3 is the right side of the
        // second device, cardA; channel 2 has no node.
        device->SetOutputDeviceNo(1, 1);
        Constant("Loud", 40000);
        Constant("Low", -40000);
        Constant("Edge", -32767);
        Out("Loud", 0);
        Out("Low", 1);
        Out("Edge", 3);
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->HasOutputChannel(3));
        EXPECT_FALSE(device->HasOutputChannel(4));
        backend.Out("default").Advance(16);
        backend.Out("cardA").Advance(16);
        device->PollOnce();
        const FakePcmState& pair0 = backend.Out("default");
        const FakePcmState& pair1 = backend.Out("cardA");
        // 40000 clips to 32767 and -40000 to -32768, while -32767 passes unchanged.
        EXPECT_EQ(Played(pair0, 3, 0), 32767);
        EXPECT_EQ(Played(pair0, 3, 1), -32768);
        EXPECT_EQ(Played(pair1, 3, 0), 0) << "channel 2 has no node: silence";
        EXPECT_EQ(Played(pair1, 3, 1), -32767);
    }

    TEST_F(DXDevice, aBlockSkippedByTheLoadGuardPlaysSilenceNotTheOldFrames)
    {
        auto* source = Constant("Tone", 5000);
        Out("Tone", 0);
        device->SetzmDXDSPOn(true);
        FakePcmState& pcm = backend.Out("default");
        pcm.Advance(16);
        device->PollOnce();
        pcm.Advance(16);
        device->PollOnce();
        ASSERT_EQ(Played(pcm, 16, 0), 5000);
        ASSERT_LE(device->zmDXCPU(), 95);

        device->idleStep = 1;
        device->busyStep = 1000;
        // The load climbs over several polls once busyStep dominates; the loop stops when it
        // passes 95 or after 30 polls.
        for (int i = 0; i < 30 && device->zmDXCPU() <= 95; ++i) {
            pcm.Advance(16);
            device->PollOnce();
        }
        ASSERT_GT(device->zmDXCPU(), 95);
        const int calls = source->processCalls;
        // Frames played so far: written samples over two sides, minus the ring of silence.
        const std::int64_t before = static_cast<std::int64_t>(pcm.written.size() / 2) - pcm.ring;
        pcm.Advance(16);
        device->PollOnce();
        EXPECT_EQ(source->processCalls, calls) << "no node runs above the guard";
        EXPECT_GE(device->Trouble().Counts().skippedCycles, 1u);
        EXPECT_EQ(device->Trouble().Counts().xruns, 0u);
        for (int frame = 0; frame < 16; ++frame)
            ASSERT_EQ(Played(pcm, before + frame, 0), 0) << frame;
        EXPECT_FALSE(device->zmDXOverload()) << "the guard alone raises no overload here";
    }

    TEST_F(DXDevice, anUnderrunPreparesRefillsAndRestartsThePcmAndRaisesOverload)
    {
        Constant("Tone", 300);
        Out("Tone", 0);
        device->SetzmDXDSPOn(true);
        FakePcmState& pcm = backend.Out("default");
        // The next availability query returns -EPIPE, an underrun.
        pcm.availErrors.push_back(-EPIPE);
        device->PollOnce();
        // Only the middle count, which the message calls one xrun, may be 1.
        EXPECT_EQ(device->Trouble().Counts(), (DeviceTroubleCounts { 0, 1, 0 }))
            << "one xrun, nothing else";
        EXPECT_EQ(pcm.prepares, 1);
        EXPECT_EQ(pcm.starts, 2);
        // The restart refills the whole ring with silence, so no room remains.
        EXPECT_EQ(pcm.avail, 0) << "the ring is full of silence again";
        EXPECT_TRUE(device->zmDXOverload());
        EXPECT_TRUE(device->zmDXDSPOn());

        device->SetzmDXOverload(true);
        EXPECT_FALSE(device->zmDXOverload());
        const std::size_t before = pcm.written.size();
        pcm.Advance(16);
        device->PollOnce();
        // One 16-frame block of two sides is 32 samples.
        ASSERT_EQ(pcm.written.size(), before + 32) << "playing goes on after the resync";
        EXPECT_EQ(pcm.written.back(), 0) << "right channel has no node";
        EXPECT_EQ(pcm.written[before], 300);
    }

    TEST_F(DXDevice, aDrainedRingIsAnUnderrunEvenWhenThePcmDoesNotSaySo)
    {
        device->SetzmDXDSPOn(true);
        FakePcmState& pcm = backend.Out("default");
        // Advancing by a whole ring leaves nothing queued; the device counts that as an underrun
        // although no error code was returned.
        pcm.Advance(pcm.ring);
        device->PollOnce();
        EXPECT_EQ(pcm.prepares, 1);
        EXPECT_EQ(pcm.avail, 0);
        EXPECT_TRUE(device->zmDXOverload());
    }

    TEST_F(DXDevice, anOutputWithoutRoomForTheChunkResyncsEveryOutput)
    {
        device->SetzmDXDeviceCountOutput(2);
        device->SetOutputDeviceNo(1, 2);
        Constant("Tone", 300);
        Out("Tone", 0);
        device->SetzmDXDSPOn(true);
        FakePcmState& pacing = backend.Out("default");
        FakePcmState& other = backend.Out("cardB");
        pacing.Advance(32);
        other.Advance(16); // its clock runs slow: only one block of room
        const std::size_t otherBefore = other.written.size();
        device->PollOnce();
        // The slow output cannot take the 32-frame chunk, so both outputs are refilled with
        // silence and overload is raised.
        EXPECT_TRUE(device->zmDXOverload());
        EXPECT_EQ(other.avail, 0) << "topped up with silence";
        for (std::size_t i = otherBefore; i < other.written.size(); ++i)
            ASSERT_EQ(other.written[i], 0) << "nothing of the chunk reaches the late output";
        EXPECT_EQ(pacing.avail, 0);
    }

    TEST_F(DXDevice, aSuspendedPcmIsResumedWhenTheSystemAllowsIt)
    {
        device->SetzmDXDSPOn(true);
        FakePcmState& pcm = backend.Out("default");
        pcm.availErrors = { -ESTRPIPE, -ESTRPIPE };
        // The first resume returns -EAGAIN and the second succeeds; neither path prepares the PCM.
        pcm.resumeResults = { -EAGAIN, 0 };
        device->PollOnce();
        EXPECT_EQ(pcm.resumes, 1);
        EXPECT_EQ(pcm.prepares, 0) << "still suspended: try again next poll";
        device->PollOnce();
        EXPECT_EQ(pcm.resumes, 2);
        EXPECT_EQ(pcm.prepares, 0);
        EXPECT_TRUE(device->zmDXDSPOn());
    }

    TEST_F(DXDevice, aVanishedPcmIsReportedOnceAndTheDeviceStopsCleanly)
    {
        Constant("Tone", 300);
        Out("Tone", 0);
        device->SetzmDXDSPOn(true);
        FakePcmState& pcm = backend.Out("default");
        pcm.availErrors = { -ENODEV, -ENODEV };
        device->PollOnce();
        device->PollOnce(); // a lost device is not polled again
        // One queued error is left, so the second poll never queried the PCM.
        EXPECT_EQ(pcm.availErrors.size(), 1u);
        EXPECT_EQ(device->Trouble().Counts(), (DeviceTroubleCounts { 0, 0, 1 }));
        ASSERT_TRUE(errors.empty()) << "reports come on the GUI thread";

        TDXMsg tick;
        // This timer message is what delivers held reports on the GUI thread.
        tick.Name = "M_Timer2";
        device->MessageReceive(nullptr, tick);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(std::get<0>(errors[0]), static_cast<std::uint32_t>(ENODEV));
        EXPECT_EQ(std::get<1>(errors[0]), LangText("CDX_OutputStart"));
        EXPECT_NE(std::get<2>(errors[0]).find("default"), std::string::npos);
        EXPECT_FALSE(device->zmDXDSPOn());
        EXPECT_TRUE(pcm.closed);

        // A second tick finds nothing pending and reports nothing.
        device->MessageReceive(nullptr, tick);
        EXPECT_EQ(errors.size(), 1u);
    }

    TEST_F(DXDevice, thePollThreadHandsAVanishedPcmToTheGuiThread)
    {
        QueuedGuiDispatcher gui;
        SetMainGuiDispatcher(&gui);
        device->SetManualPolling(false);
        device->SetzmDXDSPOn(true);
        // The atomic store is needed because the device's own poll thread is already running and
        // reads this value.
        backend.Out("default").vanished.store(-ENODEV);
        ASSERT_TRUE(device->zmDXDSPOn());
        // WaitForCall waits for the poll thread to post its report, and RunPending runs it on this
        // thread.
        ASSERT_TRUE(gui.WaitForCall());
        gui.RunPending();
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(device->zmDXDSPOn());
        SetMainGuiDispatcher(nullptr);
    }

    TEST_F(DXDevice, captureFramesReachTheGraphAndComeOutOnTheirChannels)
    {
        // Input device 1 is micA in the fake backend.
        device->SetInputDeviceNo(0, 1);
        auto* left = new TzmDXIn(&form);
        left->SetName("InL");
        left->SetzmDXChannel(0);
        left->SetzmDXDSP(device);
        auto* right = new TzmDXIn(&form);
        right->SetName("InR");
        right->SetzmDXChannel(5); // beyond the one input pair: pair 0's right channel
        right->SetzmDXDSP(device);
        Out("InL", 0);
        Out("InR", 1);
        device->SetzmDXDSPOn(true);
        FakePcmState& out = backend.Out("default");
        FakePcmState& in = backend.In("micA");
        EXPECT_EQ(in.starts, 1);
        out.Advance(32);
        in.Advance(32);
        device->PollOnce();
        for (int frame : { 0, 17, 31 }) {
            EXPECT_EQ(Played(out, frame, 0), FakePcmState::CaptureSample(frame, 0)) << frame;
            EXPECT_EQ(Played(out, frame, 1), FakePcmState::CaptureSample(frame, 1)) << frame;
        }
        EXPECT_FALSE(device->zmDXOverload());
    }

    TEST_F(DXDevice, aLateCaptureIsRealignedToThePacingDevice)
    {
        device->SetInputDeviceNo(0, 1);
        device->SetzmDXDSPOn(true);
        FakePcmState& out = backend.Out("default");
        FakePcmState& in = backend.In("micA");
        out.Advance(40);
        in.Advance(20); // one block short
        device->PollOnce();
        EXPECT_TRUE(device->zmDXOverload());
        // The pacing output had 40 frames, two blocks and 8 left over; the capture is trimmed to
        // the same 8.
        EXPECT_EQ(in.avail, 8) << "keeps what the pacing device has left over";

        device->SetzmDXOverload(false);
        out.Advance(32);
        in.Advance(32);
        device->PollOnce();
        EXPECT_FALSE(device->zmDXOverload()) << "aligned: the capture has the chunk";
        EXPECT_EQ(in.avail, 8);
    }

    TEST_F(DXDevice, aCaptureThatStopsMovingIsRestartedAfterAHundredPolls)
    {
        device->SetInputDeviceNo(0, 1);
        device->SetzmDXDSPOn(true);
        FakePcmState& out = backend.Out("default");
        FakePcmState& in = backend.In("micA");
        // kDXStallPolls polls without capture movement are tolerated; the next one drops and
        // restarts the capture.
        for (int poll = 0; poll < kDXStallPolls; ++poll) {
            out.Advance(16);
            device->PollOnce();
        }
        EXPECT_EQ(in.drops, 0);
        out.Advance(16);
        device->PollOnce();
        EXPECT_EQ(in.drops, 1);
        EXPECT_EQ(in.starts, 2);
    }

    TEST_F(DXDevice, aFailedOpenIsReportedWithItsStepAndLeavesNothingOpen)
    {
        device->SetInputDeviceNo(0, 1);
        // The fake fails every open of this name with the given detail.
        backend.failName = "default";
        backend.failure.detail = "Unknown PCM default";
        device->SetzmDXDSPOn(true);
        EXPECT_FALSE(device->zmDXDSPOn());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(std::get<1>(errors[0]), LangText("CDX_OutputSetFormat"));
        // The text is the error's system message with the library's detail after it in
        // parentheses.
        EXPECT_EQ(std::get<2>(errors[0]), "Invalid argument (Unknown PCM default)")
            << "the library's own words follow the error";
        EXPECT_EQ(std::get<3>(errors[0]), LangText("CDX_ErrorTipWaveFormat"));
        // The capture PCM is closed too, so a failed start leaves nothing open.
        EXPECT_TRUE(backend.In("micA").closed);
    }

    TEST_F(DXDevice, withoutAnyDeviceChosenSwitchingOnLeavesItOffSilently)
    {
        device->SetOutputDeviceNo(0, kDXDeviceNone);
        device->SetzmDXDSPOn(true);
        EXPECT_FALSE(device->zmDXDSPOn());
        EXPECT_TRUE(errors.empty());
        // With no device chosen the backend is never asked to open anything.
        EXPECT_EQ(backend.opens, 0);
    }

    TEST_F(DXDevice, automaticNumbersChooseTheDefaultForTheFirstPairOnly)
    {
        device->SetzmDXDeviceCountOutput(2);
        device->SetOutputDeviceNo(0, kDXDeviceAutomatic);
        device->SetOutputDeviceNo(1, kDXDeviceAutomatic);
        device->SetzmDXDSPOn(true);
        EXPECT_EQ(device->GetOutputDeviceNo(0), 0);
        // Automatic picks device 0 for the first pair and none for the others.
        EXPECT_EQ(device->GetOutputDeviceNo(1), kDXDeviceNone);
    }

    TEST_F(DXDevice, settersLimitTheirValues)
    {
        device->SetzmDXSampleCountDSP(8);
        // The block size rises to at least 16, interrupts stay within 1 to 1000 and outputs at
        // most 8.
        EXPECT_EQ(device->zmDXSampleCountDSP(), 16);
        device->SetzmDXDeviceInterrupts(0);
        EXPECT_EQ(device->zmDXDeviceInterrupts(), 1);
        device->SetzmDXDeviceInterrupts(5000);
        EXPECT_EQ(device->zmDXDeviceInterrupts(), 1000);
        device->SetzmDXDeviceCountOutput(9);
        EXPECT_EQ(device->zmDXDeviceCountOutput(), 8);
        device->SetzmDXDeviceCount(0, 0);
        // A count of 0 becomes 1, the ring is capped at kDXMaxDeviceSampleCount, and a device
        // number is capped at 255.
        EXPECT_EQ(device->zmDXDeviceCountInput(), 1);
        device->SetzmDXDeviceSampleCount(kMaxSampleCount);
        EXPECT_EQ(device->zmDXDeviceSampleCount(), kDXMaxDeviceSampleCount);
        device->SetOutputDeviceNo(3, 900);
        EXPECT_EQ(device->zmDXDeviceOutputs().zmDXDevice(3), 255);
        EXPECT_EQ(TDXDSPDevices(nullptr, true).zmDXDevice(0), -1);
    }

    TEST_F(DXDevice, changingTheRateWhileRunningReopensThePcmsAtTheNewRate)
    {
        int changes = 0;
        device->OnzmDXChangeDevice = [&changes] { ++changes; };
        device->SetzmDXDSPOn(true);
        ASSERT_EQ(backend.Out("default").rate, 48000);
        device->SetzmDXSampleRate(22050);
        EXPECT_TRUE(device->zmDXDSPOn());
        EXPECT_EQ(backend.Out("default").rate, 22050);
        EXPECT_EQ(device->zmDXSampleRate(), 22050);
        // A rate change reopens the PCMs at the new rate without firing OnzmDXChangeDevice;
        // choosing another output device fires it once.
        EXPECT_EQ(changes, 0);
        device->SetOutputDeviceNo(0, 1);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(backend.Out("cardA").running);
    }

    TEST_F(DXDevice, whileRunningTheRateIsTheOneThePcmAccepted)
    {
        // The fake grants 44100 when 48000 is asked for; while the device is on the rate reads the
        // granted value, and off it reads the requested one again.
        backend.grantedRate = 44100;
        device->SetzmDXDSPOn(true);
        EXPECT_EQ(device->zmDXSampleRate(), 44100);
        device->SetzmDXDSPOn(false);
        EXPECT_EQ(device->zmDXSampleRate(), 48000);
    }

    TEST_F(DXDevice, theRingThePcmAcceptedSetsThePollArithmetic)
    {
        backend.grantedRing = 96; // asked for 128
        device->SetzmDXDSPOn(true);
        EXPECT_EQ(device->RingFrames(), 96);
        FakePcmState& pcm = backend.Out("default");
        pcm.Advance(95);
        device->PollOnce();
        // With a 96-frame ring, 95 available frames hold five 16-frame blocks (80 frames), leaving
        // 15.
        EXPECT_EQ(pcm.avail, 95 - 80) << "five blocks fit into 95 frames";
    }

    TEST_F(DXDevice, deviceInfoNamesTheEntryOfTheList)
    {
        TDXDeviceInfo info;
        device->zmDXGetOutputDeviceInfo(1, info);
        EXPECT_EQ(info.Index, 1);
        EXPECT_EQ(info.Name, "cardA");
        device->zmDXGetInputDeviceInfo(7, info);
        // An index past the end of the list gives Index -1.
        EXPECT_EQ(info.Index, -1);
        EXPECT_EQ(device->OutputDevices().front().name, "default");
    }

} // namespace
} // namespace nd::test
