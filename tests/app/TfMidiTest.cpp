// The MIDI layer of the form on a fake MIDI system: controllers and keys move parameters and
// trigger program actions through the queue, changes made elsewhere go back out as feedback,
// thru, failing ports and sends, the host's MIDI, and the mapping inside sheets.
#include "app/TfMidi.h"
#include "app/ActionTable.h"
#include "app/MidiInputMapping.h"
#include "app/TzmNimbuloProps.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXUndo.h"
#include "midi/FakeMidiPortSystem.h"
#include "midi/MidiResultCodes.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "nodes/TzmDXTransVol.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nd::test {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    // Records program actions, file selections and next-sheet requests, and makes
    // BridgeMidiReceived callable for the host MIDI test.
    class RecordingMidiForm : public TfMidi {
    public:
        using TfMidi::BridgeMidiReceived;
        std::vector<std::pair<int, double>> done;
        std::vector<int> files;
        int nextSheets = 0;

    protected:
        // Records the action and value, then hands them on so the action still takes effect.
        void ActionDone(int action, Component* source, double value) override
        {
            done.emplace_back(action, value);
            TfMidi::ActionDone(action, source, value);
        }
        // Counted instead of opening files or sheets.
        void SelectFile(int n) override { files.push_back(n); }
        void LoadListNext() override { ++nextSheets; }
    };

    // Entry channels count from 1 with 0 hearing every channel: an entry on channel 2 sends status
    // 0xB1, one on channel 1 sends 0xB0.
    TnblMidiController Controller(std::uint8_t action, int number, int channel = 0)
    {
        TnblMidiController c;
        c.Action = action;
        c.ControlNumber = number;
        c.Channel = channel;
        return c;
    }

    TnblMidiKey Key(std::uint8_t action, TnblKeyType type, int from, int to)
    {
        TnblMidiKey k;
        k.Action = action;
        k.Type = type;
        k.From = from;
        k.To = to;
        return k;
    }

    // Values 0 to 127 spread over 80 dB, so 127 gives 20 dB and each step is 80/127 dB.
    constexpr std::uint8_t kOutLVol = 31; // -60 to 20 dB on VolOutL
    constexpr std::uint8_t kFile1Vol = 48; // selects file 1 in the window

    class TfMidiTest : public ::testing::Test {
    protected:
        // The fake world has one input and one output port; port 0 of each must open without any
        // error dialog.
        void SetUp() override
        {
            world.inputs = { "Keys" };
            world.outputs = { "Faders" };
            form = std::make_unique<RecordingMidiForm>();
            form->Opt().SetzmMidiDeviceIn(0);
            form->Opt().SetzmMidiDeviceOut(0);
            form->SetMidiDevices();
            ASSERT_TRUE(form->MidiIn().IsOpen());
            ASSERT_TRUE(form->MidiOut().IsOpen());
            ASSERT_TRUE(dialogs.Errors().empty());
        }
        // Plays a message into the input port and runs the GUI thread until it is handled.
        void Play(const Bytes& bytes)
        {
            // Missing data bytes are packed as 0, so { 0xC0, 5 } is compared as 0xC0, 5, 0.
            const TMIDIShortEvent expected = PackShortEvent(
                bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0);
            world.Feed(bytes);
            ASSERT_TRUE(gui.RunUntil([&] { return form->LastMidiEvent() == expected; }));
            // The handing over follows the last event: one more batch runs it.
            while (gui.WaitForCall(std::chrono::milliseconds(50)))
                gui.RunPending();
            // Handles the queued input on the test thread so its effects are visible when Play
            // returns.
            form->DrainMidiInput();
        }
        std::vector<Bytes> Sent()
        {
            // The sent list is copied under the world's mutex.
            std::lock_guard lock(world.mutex);
            return world.sent;
        }
        double OutLdB() const { return form->Node<TzmDXTransVol>("VolOutL")->zmDXVolumedB(); }

        FakeMidiWorld world;
        FakeMidiScope scope { world };
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed { &gui };
        RecordingDialogs dialogs;
        // Declared last, so the form is destroyed before the dispatcher, the fake scope and the
        // world it uses.
        std::unique_ptr<RecordingMidiForm> form;
    };

    TEST_F(TfMidiTest, AControllerMovesItsParameterAlongTheCurveWithoutEchoOrUndoStep)
    {
        // The mapping holds controllers first, then keys; here two controllers on numbers 7 and 8
        // that hear every channel.
        form->SetMapping({ { Controller(kOutLVol, 7), Controller(kFile1Vol, 8) }, {} });
        form->Undo().SetzmEnabled(true);
        const int undoSteps = form->Undo().zmUndoAvail();

        // 127 is the top of the range: 20 dB.
        Play({ 0xB0, 7, 127 });
        EXPECT_NEAR(OutLdB(), 20, 0.01);
        Play({ 0xB3, 7, 0 }); // an entry for every channel hears channel 4
        EXPECT_NEAR(OutLdB(), -60, 0.25); // the gain's fixed point near the floor
        // Value 64 on controller 8 selects file 1.
        Play({ 0xB0, 8, 64 });
        EXPECT_EQ(form->files, std::vector<int> { 1 });

        EXPECT_TRUE(Sent().empty()) << "input is not sent back";
        EXPECT_TRUE(form->Undo().zmEnabled());
        // Input from MIDI adds no undo step and leaves undo enabled.
        EXPECT_EQ(form->Undo().zmUndoAvail(), undoSteps);
    }

    TEST_F(TfMidiTest, AChangeMadeElsewhereGoesOutOnEveryBoundEntryClampedToSevenBits)
    {
        // This entry has Send off, so none of the expected messages below come from it.
        TnblMidiController silent = Controller(kOutLVol, 10, 3);
        silent.Send = false;
        form->SetMapping({ { Controller(kOutLVol, 7, 2), silent },
            { Key(kOutLVol, TnblKeyType::Tone, 0, 127) } });
        struct Case {
            double dB;
            std::vector<Bytes> sent;
        };
        // For example, -20 dB lies 40 of the 80 dB above the floor, 63.5 of 127, sent as 64; 20 dB
        // gives 127.
        const Case cases[] = {
            // A muted level lies below the row: 0, never a byte that corrupts the message.
            { -192, { { 0xB1, 7, 0 }, { 0x90, 0, 64 }, { 0x90, 0, 0 } } },
            { 20, { { 0xB1, 7, 127 }, { 0x90, 127, 64 }, { 0x90, 127, 0 } } },
            { -20, { { 0xB1, 7, 64 }, { 0x90, 64, 64 }, { 0x90, 64, 0 } } },
        };
        for (const Case& c : cases) {
            {
                std::lock_guard lock(world.mutex);
                world.sent.clear();
            }
            TDXMsg msg = MakeMsg("M_VolumedBOutL");
            msg.dBValue = c.dB;
            // The change arrives as a VolMessager broadcast rather than as MIDI, so it is sent
            // out.
            form->VolMessager().Broadcast(form.get(), TDXMsgChannel("CHANNEL1"), msg);
            EXPECT_EQ(Sent(), c.sent) << c.dB << " dB";
        }
    }

    TEST_F(TfMidiTest, KeyGroupsTriggerProgramActionsThroughTheQueue)
    {
        TnblMidiKey next = Key(kActionLoadListDown, TnblKeyType::Tone, 36, 48);
        next.Map = { { 0, 100 }, { 127, 100 } };
        // Note 60 alone starts and stops through a velocity group; notes 36 to 48 load the next
        // sheet.
        form->SetMapping({ {}, { Key(kActionStartStop, TnblKeyType::Velocity, 60, 60), next } });
        TzmDXRenderDevice offline(nullptr);
        form->BindDeviceTo(offline);

        Play({ 0x90, 60, 100 });
        // Note 40 lies inside 36 to 48 and triggers the next sheet.
        Play({ 0x90, 40, 90 });
        EXPECT_FALSE(offline.GetzmDXDSPOn()) << "actions wait for the GUI thread's tick";
        form->DrainActions();
        EXPECT_TRUE(offline.GetzmDXDSPOn());
        EXPECT_EQ(form->nextSheets, 1);
        ASSERT_EQ(form->done.size(), 2u);
        // The first action's value is its velocity over 127: 100/127, about 0.787.
        EXPECT_NEAR(form->done[0].second, 100 / 127.0, 1e-9);

        Play({ 0x80, 60, 0 }); // a velocity group's note off stops
        Play({ 0x80, 40, 0 }); // a tone group ignores note off
        form->DrainActions();
        EXPECT_FALSE(offline.GetzmDXDSPOn());
        EXPECT_EQ(form->nextSheets, 1);
        EXPECT_TRUE(Sent().empty()) << "actions from MIDI are not sent back";
        // Rebinds DirectX so the form no longer points at the render device when it goes out of
        // scope.
        form->BindDevice(false);
    }

    TEST_F(TfMidiTest, EncoderStepsMoveTheParameterAndAreSentBack)
    {
        form->SetMapping({ { Controller(kOutLVol, 7, 1) }, {} });
        // From value 100, one increment leaves the entry at 101, which gives -60 + 80*101/127,
        // about 3.62 dB.
        Play({ 0xB0, 7, 100 });
        Play({ 0xB0, kMidiDataIncrement, 7 });
        EXPECT_NEAR(OutLdB(), -60 + 80 * 101 / 127.0, 0.01);
        // Unlike absolute input, a step is sent back with the new value, on 0xB0 for entry channel
        // 1.
        EXPECT_EQ(Sent(), (std::vector<Bytes> { { 0xB0, 7, 101 } }));
    }

    TEST_F(TfMidiTest, ThruPassesMessagesOnAndAFailedSendIsReportedOnTheGuiThread)
    {
        // Thru takes effect through another call to SetMidiDevices.
        form->Opt().SetzmMidiThru(true);
        form->SetMidiDevices();
        Play({ 0xC0, 5 });
        EXPECT_EQ(Sent(), (std::vector<Bytes> { { 0xC0, 5 } }));

        {
            std::lock_guard lock(world.mutex);
            // The next send fails once.
            world.sendAnswers = { MidiStatus::SendFailed };
        }
        Play({ 0xC0, 6 });
        // Exactly one dialog, shown from the GUI thread that Play runs.
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].title, LangText("nbl_MidiOutErrorTitel"));
        EXPECT_EQ(dialogs.calls[0].text, TzmDXMidiIn::ErrorText(kMidiErrorRefused));
        Play({ 0xC0, 7 });
        EXPECT_EQ(Sent().back(), (Bytes { 0xC0, 7 })) << "the port is used again";
    }

    TEST_F(TfMidiTest, APortThatFailsToOpenIsReportedAndTriedAgainAtTheNextStart)
    {
        // Destroys the fixture's form first, since only one form is used at a time.
        form.reset();
        world.openStatus = MidiStatus::OpenFailed;
        RecordingMidiForm failing;
        failing.Opt().SetzmMidiDeviceIn(0);
        failing.Opt().SetzmMidiDeviceOut(0);
        failing.SetMidiDevices();
        // One error for each port that failed, input and output.
        EXPECT_EQ(dialogs.Errors().size(), 2u);
        EXPECT_FALSE(failing.MidiIn().IsOpen());
        EXPECT_EQ(failing.Opt().zmMidiDeviceIn(), 0) << "the option keeps the port";
        EXPECT_EQ(failing.Opt().zmMidiDeviceOut(), 0);

        world.openStatus = MidiStatus::Ok;
        failing.SetMidiDevices();
        EXPECT_TRUE(failing.MidiIn().IsOpen());
        EXPECT_TRUE(failing.MidiOut().IsOpen());
        // Once open, the option holds the input port's name from the fake world.
        EXPECT_EQ(failing.Opt().zmMidiDeviceInName(), "Keys");
    }

    TEST_F(TfMidiTest, TheHostsMidiGoesThroughTheSameMapping)
    {
        form->SetMapping({ { Controller(kOutLVol, 7) }, {} });
        // Delivered as the host would; it is queued and applied only when the input is drained.
        form->BridgeMidiReceived(PackShortEvent(0xB0, 7, 127));
        EXPECT_NE(OutLdB(), 20) << "the bridge's thread only queues it";
        form->DrainMidiInput();
        EXPECT_NEAR(OutLdB(), 20, 0.01);
        EXPECT_EQ(form->BridgeMidiMessages(), 1);
    }

    TEST_F(TfMidiTest, SheetsCarryTheMappingAndABadBlockIsRefusedWhileTheRestLoads)
    {
        TempFolder folder;
        // A controller on channel 5 and a velocity key range 60 to 72, both unlike an empty
        // mapping.
        const TnblMidiContainer mapping { { Controller(kOutLVol, 7, 5) },
            { Key(kActionStartStop, TnblKeyType::Velocity, 60, 72) } };
        form->SetMapping(mapping);
        form->Node<TzmDXTransVol>("VolOutL")->SetzmDXVolumedB(-12);
        const std::string file = (folder.Path() / "mapped.nbx").string();
        ASSERT_TRUE(form->SaveSheetFile(file));
        form.reset(); // one form at a time
        {
            RecordingMidiForm kept;
            // Without LoadMidi the rest of the sheet loads but the mapping stays empty.
            ASSERT_TRUE(kept.LoadSheet(file));
            EXPECT_TRUE(kept.Mapping().Controllers.empty()) << "MIDI settings load only when asked";
        }
        RecordingMidiForm loaded;
        loaded.Opt().SetzmLoadMidi(true);
        ASSERT_TRUE(loaded.LoadSheet(file));
        EXPECT_EQ(loaded.Mapping(), mapping);

        // Action 200 in the controller's entry: the sheet plays, the mapping stays.
        std::string bytes = ReadBytes(file);
        // 18 is the length of the stored class name; the byte written lies 18 + 1 + 1 + 4 bytes
        // past its start.
        const std::size_t name = bytes.find("TnblMidiController");
        ASSERT_NE(name, std::string::npos);
        bytes[name + 18 + 1 + 1 + 4] = static_cast<char>(200);
        const std::string damaged = (folder.Path() / "damaged.nbx").string();
        std::ofstream(damaged, std::ios::binary) << bytes;
        loaded.Node<TzmDXTransVol>("VolOutL")->SetzmDXVolumedB(0);
        // The load still succeeds: VolOutL returns from 0 to the sheet's -12 while the mapping
        // already in place is kept.
        EXPECT_TRUE(loaded.LoadSheet(damaged));
        EXPECT_NEAR(loaded.Node<TzmDXTransVol>("VolOutL")->zmDXVolumedB(), -12, 0.01);
        EXPECT_EQ(loaded.Mapping(), mapping);
        // One error dialog, naming the rejected action.
        ASSERT_EQ(dialogs.Errors().size(), 1u);
        EXPECT_NE(
            dialogs.Errors()[0].find("action 200 is not in the action table"), std::string::npos)
            << dialogs.Errors()[0];
    }

} // namespace
} // namespace nd::test
