/*
 * Tests the MIDI output component against a fake port system that holds two output names, Synth:in
 * at index 0 and Faders:in at index 1. Each test gets a fresh component and a queued GUI
 * dispatcher, so deferred notifications run only when the test calls RunPending. The tests cover
 * selecting a port by name or index, opening and closing, reopening by stored name, and message
 * lengths taken from the status byte. They also cover retries on a busy port and refusals while
 * closed. Errors are compared as message strings through RaisedOutputError.
 */
#include "FakeMidiPortSystem.h"

#include "engine/QueuedGuiDispatcher.h"
#include "midi/MidiResultCodes.h"
#include "midi/TzmDXMidiOut.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    using Bytes = std::vector<std::uint8_t>;

    struct MidiOutFixture : ::testing::Test {
        FakeMidiWorld world;
        // Members are built in declaration order, so world exists before scope binds to it, and
        // gui exists before guiScope takes its address.
        FakeMidiScope scope { world };
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher guiScope { &gui };
        std::unique_ptr<TzmDXMidiOut> out;

        void SetUp() override
        {
            // The order sets the indices: Synth:in is index 0 and Faders:in is index 1, which the
            // index expectations below rely on.
            world.outputs = { "Synth:in", "Faders:in" };
            out = std::make_unique<TzmDXMidiOut>(nullptr);
        }
    };

    // Only EmidioutputError is caught and turned into its text. Any other exception escapes and
    // fails the test. A call that raises nothing returns a marker string, so the mismatch is
    // readable in the failure output.
    std::string RaisedOutputError(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EmidioutputError& e) {
            return e.what();
        }
        return "(nothing raised)";
    }

    TEST_F(MidiOutFixture, selectingAPortChecksTheNameAndRefusesChangesWhileOpen)
    {
        EXPECT_EQ(RaisedOutputError([&] { out->SetzmDXProductName("Drums"); }),
            "MIDI output Device Drums not installed");
        // With two outputs, 2 is past the end. The following -1 is accepted and selects the
        // program's own port name.
        EXPECT_EQ(RaisedOutputError([&] { out->SetzmDXDeviceID(2); }), "Invalid device ID");
        out->SetzmDXDeviceID(-1);
        EXPECT_EQ(out->zmDXProductName(), kMidiOwnOutputName);
        out->SetzmDXProductName("Faders:in");
        // Setting the name also updates the index to that name's position in the list.
        EXPECT_EQ(out->zmDXDeviceID(), 1);
        ASSERT_TRUE(out->OpenDevice());
        // A second open on an already open port reports failure rather than reopening.
        EXPECT_FALSE(out->OpenDevice()) << "already open";
        EXPECT_EQ(RaisedOutputError([&] { out->SetzmDXDeviceID(0); }),
            "Change to DeviceID while device was Open");
        EXPECT_EQ(RaisedOutputError([&] { out->SetzmDXProductName("Synth:in"); }),
            "Change to ProductName while device was open");
    }

    TEST_F(MidiOutFixture, theNamedPortOpensInAShiftedListAndAMissingOneIsTriedAgain)
    {
        // The port is stored as Faders:in at index 1. The list then shrinks so that name sits at
        // index 0, and opening finds it by name and corrects the index to 0.
        out->SelectStoredPort("Faders:in", 1);
        world.outputs = { "Faders:in" };
        ASSERT_TRUE(out->OpenDevice());
        EXPECT_EQ(world.openOutput, "Faders:in");
        EXPECT_EQ(out->zmDXDeviceID(), 0);
        out->CloseDevice();

        // Synth:in is absent at this point, so the open fails with kMidiErrorNoDevice. The stored
        // name is kept, so the same open succeeds once the port appears, at index 1.
        out->SelectStoredPort("Synth:in", 0);
        EXPECT_FALSE(out->OpenDevice());
        EXPECT_EQ(out->LastResult(), kMidiErrorNoDevice);
        EXPECT_EQ(out->zmDXProductName(), "Synth:in");
        world.outputs = { "Faders:in", "Synth:in" };
        EXPECT_TRUE(out->OpenDevice());
        EXPECT_EQ(out->LastResult(), kMidiNoError);
    }

    TEST_F(MidiOutFixture, deviceMinusOneOpensTheProgramsOwnPort)
    {
        out->SetzmDXDeviceID(-1);
        ASSERT_TRUE(out->OpenDevice());
        // The fake records the program's own port as an empty name.
        EXPECT_EQ(world.openOutput, "");
        EXPECT_TRUE(out->PortPresent());
    }

    TEST_F(MidiOutFixture, shortMessagesGoOutWithTheLengthTheirStatusGives)
    {
        out->SetzmDXProductName("Synth:in");
        ASSERT_TRUE(out->OpenDevice());
        // The status byte fixes the length sent. A 0x9n note message keeps 3 bytes, 0xCn keeps 2
        // and 0xF8 keeps 1, and the extra data bytes packed with it are dropped.
        out->SendShortMessage(PackShortEvent(0x90, 0x40, 0x64));
        out->SendShortMessage(PackShortEvent(0xC1, 0x05, 0x77));
        out->SendShortMessage(PackShortEvent(0xF8, 0x11, 0x22));
        out->SendEvent({ 0xB2, 0x07, 0x7F });
        const Bytes sysex { 0xF0, 0x7D, 0x01, 0xF7 };
        // The event carries the sysex bytes through its pointer and count, and all four go out as
        // one message.
        out->SendEvent({ 0, 0, 0, 0, 4, sysex.data() });
        const std::vector<Bytes> expected { { 0x90, 0x40, 0x64 }, { 0xC1, 0x05 }, { 0xF8 },
            { 0xB2, 0x07, 0x7F }, sysex };
        EXPECT_EQ(world.sent, expected);
        // 0x40 has no status bit set, so it is rejected. It both raises and records
        // kMidiErrorInvalidMessage as the last result.
        EXPECT_EQ(RaisedOutputError([&] { out->SendShortMessage(0x40); }),
            MidiErrorText(kMidiErrorInvalidMessage));
        EXPECT_EQ(out->LastResult(), kMidiErrorInvalidMessage);
    }

    TEST_F(MidiOutFixture, aBusyPortIsTriedAgainAndARefusalRaises)
    {
        out->SetzmDXProductName("Synth:in");
        ASSERT_TRUE(out->OpenDevice());
        // Two busy answers are followed by a normal one: the send retries and the note reaches the
        // port exactly once.
        world.sendAnswers = { MidiStatus::NotReady, MidiStatus::NotReady };
        out->SendShortMessage(PackShortEvent(0x90, 0x40, 0x64));
        EXPECT_EQ(world.sent.size(), 1u);
        world.sendAnswers = { MidiStatus::SendFailed };
        EXPECT_EQ(RaisedOutputError([&] { out->SendShortMessage(PackShortEvent(0x90, 0x40, 0)); }),
            MidiErrorText(kMidiErrorRefused));
        // Twenty busy answers outlast the retries, so the send gives up with the not-ready error.
        world.sendAnswers.assign(20, MidiStatus::NotReady);
        EXPECT_EQ(RaisedOutputError([&] { out->SendShortMessage(PackShortEvent(0x90, 0x40, 0)); }),
            MidiErrorText(kMidiErrorNotReady))
            << "a port that stays busy is given up after a few tries";
    }

    TEST_F(MidiOutFixture, aClosedPortRefusesSendsAndALongSendIsAnnouncedOnTheGuiThread)
    {
        // While closed, both send paths raise the same not-open message.
        EXPECT_EQ(RaisedOutputError([&] {
            out->SendEvent({ 0x90, 1, 2 });
        }),
            "MIDI Output device not Open");
        EXPECT_EQ(
            RaisedOutputError([&] { out->SendShortMessage(0x90); }), "MIDI Output device not Open");
        int announced = 0;
        out->OnzmDXmidioutput = [&](Component* sender) {
            EXPECT_EQ(sender, out.get());
            ++announced;
        };
        out->SetzmDXProductName("Synth:in");
        ASSERT_TRUE(out->OpenDevice());
        // 65535 bytes is accepted, and 65536 below is rejected as an invalid message.
        const Bytes block(65535, 0x11);
        out->SendLongMessage(block.data(), block.size());
        // The notification is queued on the GUI dispatcher during the send and runs only when
        // RunPending is called.
        EXPECT_EQ(announced, 0) << "not inside the send";
        gui.RunPending();
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(RaisedOutputError([&] { out->SendLongMessage(block.data(), 65536); }),
            MidiErrorText(kMidiErrorInvalidMessage));
        // A call still queued when the component is gone does nothing.
        out->SendLongMessage(block.data(), 3);
        out.reset();
        gui.RunPending();
        EXPECT_EQ(announced, 1);
    }

} // namespace
} // namespace nd::test
