// The host-side bridge device driven by a stand-in plug-in: activation on the first block,
// blocks through the graph, growth, MIDI both ways, suspend, close and letting go.
#include "bridge/device/TzmDXVSTBridge.h"
#include "bridge/device/FakeBridgeLink.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXOut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

namespace nd::test {
namespace {

    struct BridgeDevice : ::testing::Test {
        // Every link the device gets shares this one state, so commands posted here reach
        // whichever link the device holds at the time.
        std::shared_ptr<FakeLink::Shared> plug = std::make_shared<FakeLink::Shared>();
        QueuedGuiDispatcher gui;
        // Declared after gui, so it is destroyed before gui.
        ScopedGuiDispatcher useGui { &gui };
        Component form { nullptr };
        TzmDXVSTBridge* device = new TzmDXVSTBridge(&form);
        int activations = 0;
        int deactivations = 0;

        void SetUp() override
        {
            // The device gets FakeLinks instead of a real bridge.
            device->SetLinkFactory([this] { return std::make_unique<FakeLink>(plug); });
            device->zmDXOnPlugActivate = [this](Component*) { ++activations; };
            device->zmDXOnPlugDeactivate = [this](Component*) { ++deactivations; };
            // The capture's first channel straight to output channel 0.
            auto* in = new TzmDXIn(&form);
            in->SetName("InL");
            in->SetzmDXDSP(device);
            // OutL reads InL, which captures from the device, and writes it to output channel 0.
            // Every other output channel has no node.
            auto* out = new TzmDXOut(&form);
            out->SetName("OutL");
            out->SetzmDXInputList({ "InL" });
            out->SetzmDXChannel(0);
            out->SetzmDXDSP(device);
        }
        // Runs before the fixture's members are destroyed, so the device is switched off while
        // plug and gui still exist.
        void TearDown() override { device->SetzmDXVSTRun(false); }

        void Post(BridgeCommandRecord r) { PostBridgeCommand(*plug, r); }
        static BridgeCommandRecord Block(int frames, int inputs = 2, int outputs = 2)
        {
            return BridgeBlock(frames, inputs, outputs);
        }
        // Runs the GUI thread's part of the device until done() holds (or a deadline that only
        // a broken device reaches).
        template <class Predicate> void AwaitGui(Predicate done)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done()) {
                // A fatal failure here returns from AwaitGui only. It is recorded, but the calling
                // test goes on.
                ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                    << "the device never got there";
                // The test thread acts as the GUI thread, so the device's queued GUI work runs
                // only here.
                if (gui.WaitForCall(std::chrono::milliseconds(5)))
                    gui.RunPending();
            }
        }
        // Until the plug-in has seen that many answers and every command was taken.
        void AwaitAnswers(int answers)
        {
            AwaitGui([&] {
                std::lock_guard lock(plug->mutex);
                // Also needs the queue empty, so every posted command has been taken, not just
                // earlier ones answered.
                return plug->answers >= answers && plug->commands.empty();
            });
        }
    };

    TEST_F(BridgeDevice, TheFirstBlockSwitchesTheDeviceOnAndLaterBlocksRunTheGraph)
    {
        device->SetzmDXVSTRun(true);
        Post(Block(64, 2, 10));
        AwaitAnswers(1);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        EXPECT_EQ(activations, 1);
        EXPECT_EQ(device->zmDXCountInputChannels(), 2);
        EXPECT_EQ(device->zmDXCountOutputChannels(), 10);
        EXPECT_EQ(device->GetzmDXSampleRate(), 48000);
        EXPECT_EQ(device->GetzmDXSampleCountDSP(), 64);
        // FakeLink fills outputs with 0.5 for each block. The device turns on only after this
        // block, so it comes back unchanged.
        EXPECT_EQ(plug->outputs[0][0], 0.5f) << "the first block goes back unchanged";

        Post(Block(64, 2, 10));
        AwaitAnswers(2);
        // The graph now runs: FakeLink's inputs are zeros, and channel 5 is overwritten with zeros
        // instead of keeping the 0.5 fill.
        for (float v : plug->outputs[0])
            EXPECT_EQ(v, 0.0f) << "silent input, silent output";
        for (float v : plug->outputs[5])
            EXPECT_EQ(v, 0.0f) << "a channel without a node is silent, not what was there";
    }

    // FakeLink resizes the inputs to zeros inside WaitCommand, so the signal is copied into input
    // 0 only after that call returns.
    TEST_F(BridgeDevice, TheHostsSamplesCrossTheGraphAndComeBackOnTheirChannel)
    {
        // The stand-in fills the inputs when it hands over a block; this one fills them first.
        class FilledLink final : public BridgeHostLink {
        public:
            FilledLink(std::unique_ptr<BridgeHostLink> inner, std::vector<float> signal)
                : inner_(std::move(inner))
                , signal_(std::move(signal))
            {
            }
            int Claim(const std::string& b) override { return inner_->Claim(b); }
            std::optional<BridgeCommandRecord> WaitCommand(std::chrono::milliseconds t) override
            {
                auto r = inner_->WaitCommand(t);
                if (r && r->command == BridgeCommand::Process)
                    std::copy(signal_.begin(), signal_.end(),
                        const_cast<float*>(inner_->InputChannel(0)));
                return r;
            }
            const float* InputChannel(int c) override { return inner_->InputChannel(c); }
            float* OutputChannel(int c) override { return inner_->OutputChannel(c); }
            void Answer() override { inner_->Answer(); }
            void QueueMidiToHost(std::uint32_t m) override { inner_->QueueMidiToHost(m); }
            void CloseView() override { inner_->CloseView(); }
            void Wake() override { inner_->Wake(); }
            void Release() override { inner_->Release(); }

        private:
            std::unique_ptr<BridgeHostLink> inner_;
            std::vector<float> signal_;
        };
        std::vector<float> signal(32);
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] = static_cast<float>(i) / 40.0f - 0.4f;
        // One sample far beyond full scale and one NaN test how the graph handles out-of-range
        // input.
        signal[3] = 1e20f;
        signal[4] = std::numeric_limits<float>::quiet_NaN();
        device->SetLinkFactory(
            [&] { return std::make_unique<FilledLink>(std::make_unique<FakeLink>(plug), signal); });
        device->SetzmDXVSTRun(true);
        Post(Block(32));
        AwaitAnswers(1);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        Post(Block(32));
        AwaitAnswers(2);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            SCOPED_TRACE(i);
            if (i == 3)
                EXPECT_GT(plug->outputs[0][i], 1.0f) << "beyond full scale, never undefined";
            else if (i == 4)
                EXPECT_EQ(plug->outputs[0][i], 0.0f) << "NaN is silence";
            else
                EXPECT_NEAR(plug->outputs[0][i], signal[i], 1.0 / 32767);
        }
        // Channel 1 has no node and stays silent.
        for (float v : plug->outputs[1])
            EXPECT_EQ(v, 0.0f);
    }

    TEST_F(BridgeDevice, ALargerBlockRaisesTheBlockSizeWhichNeverShrinks)
    {
        device->SetzmDXVSTRun(true);
        Post(Block(512));
        AwaitAnswers(1);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        // A 2048-frame block raises the sample count from 512 to 2048.
        Post(Block(2048));
        AwaitAnswers(2);
        EXPECT_EQ(device->GetzmDXSampleCountDSP(), 2048);
        EXPECT_EQ(plug->outputs[0].size(), 2048u);
        // The last sample is 0, not the 0.5 fill, so all 2048 frames were computed.
        EXPECT_EQ(plug->outputs[0][2047], 0.0f) << "the whole block was computed";
        Post(Block(256));
        AwaitAnswers(3);
        // A smaller block leaves the sample count at 2048.
        EXPECT_EQ(device->GetzmDXSampleCountDSP(), 2048);
    }

    TEST_F(BridgeDevice, MidiTravelsBothWaysAndNothingGoesToTheHostWhileOff)
    {
        std::vector<std::uint32_t> fromHost;
        device->zmDXOnMidi = [&](Component*, std::uint32_t data) { fromHost.push_back(data); };
        // The device is not running, so this message is dropped and never reaches midiToHost.
        device->zmDXSendMidiDataToHost(0x00403C90); // off: dropped
        device->SetzmDXVSTRun(true);
        BridgeCommandRecord midi;
        midi.command = BridgeCommand::Midi;
        midi.midiData = 0x00643C90;
        // A MIDI command from the plug-in reaches zmDXOnMidi unchanged.
        Post(midi);
        AwaitAnswers(1);
        EXPECT_EQ(fromHost, (std::vector<std::uint32_t> { 0x00643C90 }));

        Post(Block(64));
        AwaitAnswers(2);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        // Both messages queued while on reach the plug-in in order, as the check after the next
        // answered block shows.
        device->zmDXSendMidiDataToHost(0x00003C80);
        device->zmDXSendMidiDataToHost(0x00003E80);
        Post(Block(64));
        AwaitAnswers(3);
        EXPECT_EQ(plug->midiToHost, (std::vector<std::uint32_t> { 0x00003C80, 0x00003E80 }));
    }

    TEST_F(BridgeDevice, SuspendKeepsTheClaimCloseSearchesAgainAndStoppingLetsGo)
    {
        device->SetzmDXVSTRun(true);
        Post(Block(64));
        AwaitAnswers(1);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        // freeInstance defaults to 0, so the first claim gives instance 0.
        EXPECT_EQ(device->zmDXPlugInstance(), 0);

        BridgeCommandRecord suspend;
        suspend.command = BridgeCommand::Suspend;
        // Suspend closes the view, switches DSP off and fires one deactivation, without a new
        // claim.
        Post(suspend);
        AwaitGui([&] {
            std::lock_guard lock(plug->mutex);
            return plug->closedViews == 1;
        });
        EXPECT_FALSE(device->GetzmDXDSPOn());
        EXPECT_EQ(deactivations, 1);
        EXPECT_EQ(plug->claims, 1) << "the claim stays";

        BridgeCommandRecord close;
        close.command = BridgeCommand::Close;
        // The next claim returns 3, so the device's instance shows whether it claimed again.
        plug->freeInstance = 3;
        Post(close);
        // After Close, the device claims again, which raises the count to 2.
        AwaitGui([&] {
            std::lock_guard lock(plug->mutex);
            return plug->claims == 2;
        });
        AwaitGui([&] { return device->zmDXPlugInstance() == 3; });

        Post(Block(64));
        AwaitAnswers(2);
        AwaitGui([&] { return device->GetzmDXDSPOn(); });
        // Stopping turns DSP off, calls Release on the link and resets the instance to -1.
        device->SetzmDXVSTRun(false);
        EXPECT_FALSE(device->GetzmDXDSPOn());
        EXPECT_TRUE(plug->released) << "another program may claim the instance";
        EXPECT_EQ(device->zmDXPlugInstance(), -1);
    }

} // namespace
} // namespace nd::test
