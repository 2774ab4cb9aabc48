// The MIDI ports on a real JACK server (scripts/with_jack.sh runs a dummy one): another client
// plays into the input, a long message goes out and comes back, and a port is unplugged mid-play.
#include "MidiTestKit.h"
#include "support/JackMidiPeer.h"

#include "engine/QueuedGuiDispatcher.h"
#include "midi/TDXMIDIThread.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    struct MidiOnJack : ::testing::Test {
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher guiScope { &gui };
        ReceivedShortEvents received;
        std::unique_ptr<TzmDXMidiIn> in;

        void SetUp() override
        {
            in = std::make_unique<TzmDXMidiIn>(nullptr);
            in->SetzmDXMidiApi(MidiApi::JackMidi);
            in->OnzmDXMidiInput = [this](TMIDIShortEvent e) { received.Add(e); };
        }
        void OpenInputOn(const std::string& port)
        {
            in->SetzmDXProductName(port);
            in->OpenDevice();
            ASSERT_EQ(in->zmDXError(), 0u) << TzmDXMidiIn::ErrorText(in->zmDXError());
            ASSERT_TRUE(in->IsOpen());
            in->StartInput();
        }
    };

    // A connection made a moment ago carries messages only from the server's next graph change
    // on, and on a loaded machine a period whose client came late loses its MIDI: probes are
    // played until one comes through, then the line is quiet and the list empty again.
    bool LinkUp(const std::function<void()>& playProbe, ReceivedShortEvents& received)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            playProbe();
            if (WaitUntil([&] { return received.Count() > 0; }, std::chrono::milliseconds(500))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                received.Clear();
                return true;
            }
        }
        return false;
    }
    const Bytes kProbe { 0xB0, 0x7F, 0x00 };

    // Plays a batch until some of it arrives (a batch that vanished whole fell into a lost
    // period); what did arrive is then checked by the caller.
    bool PlayUntilSomethingArrives(const std::function<void()>& play,
        const std::function<bool()>& arrivedAll, const std::function<bool()>& arrivedAny)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            play();
            if (WaitUntil(arrivedAll, std::chrono::seconds(3)) || arrivedAny())
                return true;
        }
        return false;
    }

#define REQUIRE_JACK(peer)                                                                         \
    if (!(peer).IsOpen())                                                                          \
    GTEST_SKIP() << "no JACK server answers; run the tests under scripts/with_jack.sh"

    TEST_F(MidiOnJack, whatAnotherClientPlaysArrivesExactlyAndInOrder)
    {
        JackMidiPeer sender("nd-midi-sender");
        REQUIRE_JACK(sender);
        OpenInputOn(sender.OutPort());
        ASSERT_TRUE(LinkUp([&] { sender.Send(kProbe); }, received));
        const std::vector<Bytes> played { { 0x90, 0x3C, 0x64 }, { 0xB0, 0x07, 0x00 }, { 0xF8 },
            { 0xB0, 0x07, 0x7F }, { 0xC2, 0x11 }, { 0xE0, 0x00, 0x40 }, { 0xFE }, { 0xF1, 0x35 },
            { 0x80, 0x3C, 0x00 } };
        const Bytes sysex { 0xF0, 0x7D, 0x10, 0x20, 0x30, 0xF7 };
        const std::vector<TMIDIShortEvent> expected { 0x643C90, 0x0007B0, 0x7F07B0, 0x11C2,
            0x4000E0, 0x35F1, 0x003C80 };
        ASSERT_TRUE(PlayUntilSomethingArrives(
            [&] {
                for (const Bytes& message : played)
                    sender.Send(message);
                sender.Send(sysex);
            },
            [&] { return received.Count() >= expected.size(); },
            [&] { return received.Count() > 0; }));
        EXPECT_EQ(received.Events(), expected) << "clock and active sensing are dropped";
        Bytes bytes;
        ASSERT_TRUE(WaitUntil([&] { return in->ReadLongMessage(bytes); }));
        EXPECT_EQ(bytes, sysex);
        in->CloseDevice();
    }

    TEST_F(MidiOnJack, aLongMessageSurvivesARoundTripThroughAnotherClient)
    {
        JackMidiPeer echo("nd-midi-echo", true);
        REQUIRE_JACK(echo);
        OpenInputOn(echo.OutPort());
        TzmDXMidiOut out(nullptr);
        out.SetzmDXMidiApi(MidiApi::JackMidi);
        out.SetzmDXProductName(echo.InPort());
        ASSERT_TRUE(out.OpenDevice()) << TzmDXMidiIn::ErrorText(out.LastResult());
        ASSERT_TRUE(
            LinkUp([&] { out.SendShortMessage(PackShortEvent(0xB0, 0x7F, 0x00)); }, received));

        Bytes block { 0xF0, 0x7D };
        for (int i = 0; i < 3000; ++i)
            block.push_back(static_cast<std::uint8_t>((i * 7 + i / 128) & 0x7F));
        block.push_back(0xF7);
        Bytes bytes;
        bool gotBlock = false;
        ASSERT_TRUE(PlayUntilSomethingArrives(
            [&] {
                out.SendLongMessage(block.data(), block.size());
                out.SendShortMessage(PackShortEvent(0xB1, 0x10, 0x55));
            },
            [&] {
                return (gotBlock = gotBlock || in->ReadLongMessage(bytes)) && received.Count() > 0;
            },
            [&] { return gotBlock || received.Count() > 0; }));
        ASSERT_TRUE(gotBlock);
        EXPECT_EQ(bytes.size(), block.size());
        EXPECT_EQ(bytes, block);
        ASSERT_TRUE(WaitUntil([&] { return received.Count() == 1; }));
        EXPECT_EQ(received.Events()[0], PackShortEvent(0xB1, 0x10, 0x55));
    }

    TEST_F(MidiOnJack, unpluggingTheSenderMidPlayIsReportedOnceAndNothingBreaks)
    {
        auto sender = std::make_unique<JackMidiPeer>("nd-midi-unplug");
        REQUIRE_JACK(*sender);
        const std::string senderIn = sender->InPort();
        int reports = 0;
        in->OnzmDXPortGone = [&](Component*) { ++reports; };
        OpenInputOn(sender->OutPort());
        TzmDXMidiOut out(nullptr);
        out.SetzmDXMidiApi(MidiApi::JackMidi);
        out.SetzmDXProductName(senderIn);
        ASSERT_TRUE(out.OpenDevice());
        ASSERT_TRUE(LinkUp([&] { sender->Send(kProbe); }, received));

        for (std::uint8_t v = 0; v < 100; ++v)
            sender->Send({ 0xB0, 0x01, v });
        ASSERT_TRUE(WaitUntil([&] { return received.Count() >= 10; }));
        sender->Close(); // mid-play: messages may still be queued
        sender.reset();
        ASSERT_TRUE(gui.RunUntil([&] { return reports > 0; }));
        EXPECT_TRUE(in->PortGone());
        EXPECT_TRUE(in->IsOpen()) << "the program plays on";
        EXPECT_FALSE(out.PortPresent());
        EXPECT_NO_THROW(out.SendShortMessage(PackShortEvent(0xB0, 0x01, 0x00)));

        std::this_thread::sleep_for(2 * kMidiPortWatchInterval + std::chrono::milliseconds(100));
        gui.RunPending();
        EXPECT_EQ(reports, 1);
        // What arrived before the unplugging arrived whole and in order (a period lost to a
        // late client may leave a gap).
        const auto events = received.Events();
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i] & 0xFFFF, 0x01B0u) << i;
            if (i > 0) {
                EXPECT_GT(ShortEventData2(events[i]), ShortEventData2(events[i - 1])) << i;
            }
        }
        in->CloseDevice();
        EXPECT_TRUE(out.CloseDevice());
    }

} // namespace
} // namespace nd::test
