/*
 * Drives TzmDXMidiIn against the fake port system. The fixture installs the fake world, a queued
 * GUI dispatcher and a handler that records short events, and each test edits the port list or
 * feeds bytes as the back end would. Feed runs on the test thread while delivery happens on the
 * component's reception thread, so tests wait with WaitUntil. Calls meant for the GUI thread run
 * only when the test pumps gui with RunPending or RunUntil.
 */
#include "CountingAllocator.h"
#include "FakeMidiPortSystem.h"
#include "MidiTestKit.h"

#include "engine/QueuedGuiDispatcher.h"
#include "midi/MidiResultCodes.h"
#include "midi/TDXMIDIThread.h"
#include "midi/TzmDXMidiIn.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Members are destroyed in reverse order, so in goes first and closes its connection while
    // world (whose mutex the fake input's destructor locks) and the fake factory still exist.
    struct MidiInFixture : ::testing::Test {
        FakeMidiWorld world;
        FakeMidiScope scope { world };
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher guiScope { &gui };
        ReceivedShortEvents received;
        std::unique_ptr<TzmDXMidiIn> in;

        void SetUp() override
        {
            // Two inputs give valid device IDs 0 and 1.
            world.SetInputs({ "Keys:out", "Faders:out" });
            in = std::make_unique<TzmDXMidiIn>(nullptr);
            in->OnzmDXMidiInput = [this](TMIDIShortEvent e) { received.Add(e); };
        }
        void OpenAndStart(const std::string& name)
        {
            in->SetzmDXProductName(name);
            in->OpenDevice();
            ASSERT_EQ(in->zmDXError(), kMidiNoError);
            ASSERT_TRUE(in->IsOpen());
            in->StartInput();
        }
    };

    // Returns the message of an EMidiInputError, or a marker text so that a call which throws
    // nothing fails the comparison. Other exception types pass through.
    std::string RaisedInputError(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EMidiInputError& e) {
            return e.what();
        }
        return "(nothing raised)";
    }

    TEST_F(MidiInFixture, selectingAPortChecksTheNumberAndTheNameAndRefusesChangesWhileOpen)
    {
        EXPECT_EQ(in->zmDXDeviceID(), -1);
        EXPECT_EQ(in->zmDXProductName(), "No Device");
        // Setting an ID or a name updates the other from the current list: ID 1 is Faders:out, and
        // Keys:out is ID 0.
        in->SetzmDXDeviceID(1);
        EXPECT_EQ(in->zmDXProductName(), "Faders:out");
        in->SetzmDXProductName("Keys:out");
        EXPECT_EQ(in->zmDXDeviceID(), 0);
        // With two ports, ID 2 is out of range, and an unknown name throws with that name in the
        // text.
        EXPECT_EQ(RaisedInputError([&] { in->SetzmDXDeviceID(2); }), "Invalid device ID");
        EXPECT_EQ(RaisedInputError([&] { in->SetzmDXProductName("Drums"); }),
            "MIDI Input Device Drums not installed ");
        EXPECT_EQ(in->zmDXProductName(), "Keys:out") << "a refused name changes nothing";
        in->SetzmDXDeviceID(-1);
        EXPECT_EQ(in->zmDXProductName(), "No Device");

        OpenAndStart("Faders:out");
        // While the port is open, every setter that would change the port or the buffers throws.
        const std::vector<std::pair<std::function<void()>, std::string>> whileOpen {
            { [&] { in->SetzmDXDeviceID(0); }, "Change to DeviceID while device was open" },
            { [&] { in->SetzmDXProductName("Keys:out"); },
                "Change to ProductName while device was open" },
            { [&] { in->SetzmDXSysexBufferSize(8); },
                "Change to SysexBufferSize while device was open" },
            { [&] { in->SetzmDXSysexBufferCount(8); },
                "Change to SysexBuffercount while device was open" },
        };
        for (const auto& [call, text] : whileOpen)
            EXPECT_EQ(RaisedInputError(call), text);
        EXPECT_EQ(in->zmDXProductName(), "Faders:out");
    }

    TEST_F(MidiInFixture, noDeviceOpensNothingAndReportsNothing)
    {
        // With the default ID -1, opening and starting do nothing and leave no error.
        in->OpenDevice();
        in->StartInput();
        EXPECT_FALSE(in->IsOpen());
        EXPECT_EQ(in->zmDXError(), kMidiNoError);
        EXPECT_EQ(in->zmDXProductName(), "No Device");
    }

    TEST_F(MidiInFixture, aShiftedPortListStillOpensTheNamedPort)
    {
        in->SetzmDXProductName("Faders:out");
        ASSERT_EQ(in->zmDXDeviceID(), 1);
        // The chosen port moves from index 1 to index 2, and the open finds it by name and updates
        // the ID.
        world.SetInputs({ "Pads:out", "Keys:out", "Faders:out" });
        in->OpenDevice();
        EXPECT_TRUE(in->IsOpen());
        EXPECT_EQ(world.openInput, "Faders:out");
        EXPECT_EQ(in->zmDXDeviceID(), 2);
    }

    TEST_F(MidiInFixture, aPortMissingAtOpenIsReportedAndTriedAgainAtTheNextOpen)
    {
        // The stored name is absent from the list, so the open fails with the no-device code.
        in->SelectStoredPort("Pads:out", 0);
        in->OpenDevice();
        EXPECT_FALSE(in->IsOpen());
        EXPECT_EQ(in->zmDXError(), kMidiErrorNoDevice);
        EXPECT_EQ(in->zmDXProductName(), "Pads:out") << "the choice stays for the next start";

        world.SetInputs({ "Keys:out", "Pads:out" });
        in->OpenDevice();
        EXPECT_TRUE(in->IsOpen());
        EXPECT_EQ(in->zmDXError(), kMidiNoError);
        EXPECT_EQ(world.openInput, "Pads:out");
    }

    TEST_F(MidiInFixture, aPortThatFailsToOpenLeavesItClosedWithTheCode)
    {
        world.openStatus = MidiStatus::OpenFailed;
        in->SetzmDXProductName("Keys:out");
        in->OpenDevice();
        EXPECT_FALSE(in->IsOpen());
        EXPECT_EQ(in->zmDXError(), kMidiErrorAllocated);
        // Both failures now stand, and the listing failure is the one reported, as NoDriver.
        world.listStatus = MidiStatus::NoSystem;
        in->OpenDevice();
        EXPECT_EQ(in->zmDXError(), kMidiErrorNoDriver);
    }

    TEST_F(MidiInFixture, shortMessagesArriveInOrderWithoutClockAndSensing)
    {
        in->SetzmDXProductName("Keys:out");
        in->OpenDevice();
        world.Feed({ 0x90, 0x10, 0x10 }); // before StartInput: not delivered
        in->StartInput();
        world.Feed({ kMidiActiveSensing });
        world.Feed({ 0x90, 0x40, 0x64 });
        world.Feed({ kMidiTimingClock });
        world.Feed({ 0xF1, 0x05 });
        world.Feed({ 0xC3, 0x07 });
        world.Feed({ 0xB0, 0x07, 0x7F });
        // Events are packed with the status in the low byte, so 90 40 64 becomes 0x644090.
        // Two-byte messages leave the top byte 0, so F1 05 becomes 0x05F1.
        const std::vector<TMIDIShortEvent> expected { 0x644090, 0x05F1, 0x07C3, 0x7F07B0 };
        ASSERT_TRUE(WaitUntil([&] { return received.Count() >= expected.size(); }));
        // The Note Off is fed only after the first four arrive, and the count must then be exactly
        // five. That also shows the early Note On never came, and the Note Off is removed before
        // comparing.
        world.Feed({ 0x80, 0x40, 0x00 });
        ASSERT_TRUE(WaitUntil([&] { return received.Count() == expected.size() + 1; }));
        auto events = received.Events();
        events.pop_back();
        EXPECT_EQ(events, expected);
        // Holds the text of the latest event, the Note Off.
        EXPECT_EQ(in->zmDXShortEventString(), "Note Off 80 40 00");
    }

    TEST_F(MidiInFixture, systemExclusiveOnlyDropsEveryShortMessage)
    {
        TMIDIShortEvent synchronized = 0;
        in->OnzmDXMidiInputSynchronized = [&](TMIDIShortEvent e) { synchronized = e; };
        in->SetzmDXSysexOnly(true);
        OpenAndStart("Keys:out");
        world.Feed({ 0x90, 0x40, 0x64 });
        world.Feed({ 0xF0, 0x01, 0xF7 });
        std::vector<std::uint8_t> bytes;
        // Reading the block shows the feeds were processed. RunPending then flushes any queued GUI
        // call before the checks that neither handler fired.
        ASSERT_TRUE(WaitUntil([&] { return in->ReadLongMessage(bytes); }));
        gui.RunPending();
        EXPECT_EQ(received.Count(), 0u);
        EXPECT_EQ(synchronized, 0u);
    }

    TEST_F(MidiInFixture, theSynchronizedHandlerRunsOnTheGuiThreadInOrder)
    {
        std::vector<TMIDIShortEvent> onGui;
        const auto guiThread = std::this_thread::get_id();
        bool otherThread = false;
        in->OnzmDXMidiInputSynchronized = [&](TMIDIShortEvent e) {
            // Records whether any call ran off the test thread, which is the thread pumping gui.
            otherThread |= std::this_thread::get_id() != guiThread;
            onGui.push_back(e);
        };
        OpenAndStart("Keys:out");
        for (std::uint8_t v = 0; v < 50; ++v)
            world.Feed({ 0xB0, 0x01, v });
        ASSERT_TRUE(gui.RunUntil([&] { return onGui.size() >= 50; }));
        EXPECT_FALSE(otherThread);
        for (std::size_t i = 0; i < onGui.size(); ++i)
            EXPECT_EQ(onGui[i], PackShortEvent(0xB0, 0x01, static_cast<std::uint8_t>(i)));
    }

    TEST_F(MidiInFixture, systemExclusiveBuffersComeBackSoReceptionNeverStops)
    {
        // Two buffers of 8 bytes: twenty blocks get through only if each buffer that is read is
        // handed back for reuse.
        in->SetzmDXSysexBufferCount(2);
        in->SetzmDXSysexBufferSize(8);
        OpenAndStart("Keys:out");
        std::vector<std::uint8_t> bytes;
        // Ten times the buffer count, each read before the next: every one arrives whole.
        for (std::uint8_t i = 0; i < 20; ++i) {
            world.Feed({ 0xF0, 0x7D, i, 0xF7 });
            ASSERT_TRUE(WaitUntil([&] { return in->ReadLongMessage(bytes); })) << int(i);
            EXPECT_EQ(bytes, (std::vector<std::uint8_t> { 0xF0, 0x7D, i, 0xF7 }));
        }
        // A block longer than a buffer comes in buffer-sized pieces.
        world.Feed({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 });
        std::vector<std::uint8_t> joined;
        // The 11 bytes come as an 8-byte piece and a 3-byte piece, which are joined here.
        ASSERT_TRUE(WaitUntil([&] {
            if (in->ReadLongMessage(bytes))
                joined.insert(joined.end(), bytes.begin(), bytes.end());
            return joined.size() >= 11;
        }));
        EXPECT_EQ(joined, (std::vector<std::uint8_t> { 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 }));
    }

    TEST_F(MidiInFixture, fullSystemExclusiveBuffersAreReportedAndTheRestDropped)
    {
        int overflows = 0;
        in->OnzmDXSysExOverflow = [&](Component* sender) {
            EXPECT_EQ(sender, in.get());
            ++overflows;
        };
        // Three blocks go into two buffers with no reads in between. The third finds no free
        // buffer and is dropped, and the overflow report reaches the GUI with the component as
        // sender.
        in->SetzmDXSysexBufferCount(2);
        OpenAndStart("Keys:out");
        for (std::uint8_t i = 0; i < 3; ++i)
            world.Feed({ 0xF0, i, 0xF7 });
        ASSERT_TRUE(gui.RunUntil([&] { return overflows > 0; }));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(in->ReadLongMessage(bytes));
        EXPECT_EQ(bytes, (std::vector<std::uint8_t> { 0xF0, 0, 0xF7 }));
        ASSERT_TRUE(in->ReadLongMessage(bytes));
        EXPECT_EQ(bytes, (std::vector<std::uint8_t> { 0xF0, 1, 0xF7 }));
        EXPECT_FALSE(in->ReadLongMessage(bytes));
    }

    TEST_F(MidiInFixture, aPortThatGoesAwayIsReportedOnceAndReceptionGoesOn)
    {
        int reports = 0;
        in->OnzmDXPortGone = [&](Component*) { ++reports; };
        OpenAndStart("Keys:out");
        // Keys:out leaves the list while the port is open, and the component's next look at the
        // list notices.
        world.SetInputs({ "Faders:out" });
        ASSERT_TRUE(gui.RunUntil([&] { return reports > 0; }));
        EXPECT_TRUE(in->PortGone());
        EXPECT_EQ(in->zmDXError(), kMidiErrorNoDevice);
        // Two more looks at the port list report nothing new.
        std::this_thread::sleep_for(2 * kMidiPortWatchInterval + std::chrono::milliseconds(100));
        gui.RunPending();
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(in->IsOpen());
        // The fake sink is still set, so the open port keeps delivering.
        world.Feed({ 0x90, 0x3C, 0x40 });
        EXPECT_TRUE(WaitUntil([&] { return received.Count() == 1; }));
        in->CloseDevice();
        EXPECT_FALSE(in->IsOpen());
    }

    TEST_F(MidiInFixture, receptionAllocatesNothingPerMessageOnEitherThread)
    {
        constexpr std::size_t kMessages = 1000;
        std::vector<std::uint64_t> allocationsAt(kMessages, 0);
        std::atomic<std::size_t> handled { 0 };
        // Only this handler, on the reception thread, writes allocationsAt and handled. Its
        // release store pairs with the acquire wait below, so every recorded count is visible to
        // the test thread.
        in->OnzmDXMidiInput = [&](TMIDIShortEvent) {
            allocationsAt[handled.load(std::memory_order_relaxed)] = AllocationsOnThisThread();
            handled.fetch_add(1, std::memory_order_release);
        };
        in->SetzmDXSysexBufferCount(4);
        OpenAndStart("Keys:out");
        // Messages are built before counting, and Feed takes a ready vector, so the test's own
        // allocations stay out of the back end's count.
        std::vector<std::vector<std::uint8_t>> messages;
        for (std::size_t i = 0; i < kMessages; ++i)
            messages.push_back({ 0xB0, 0x07, static_cast<std::uint8_t>(i & 0x7F) });
        const std::vector<std::uint8_t> sysex { 0xF0, 0x01, 0xF7 };

        const std::uint64_t before = AllocationsOnThisThread();
        for (std::size_t i = 0; i < kMessages; ++i) {
            world.Feed(messages[i]);
            // Ten blocks arrive with four buffers and no reads, so the full-buffer path also runs
            // while allocations are being counted.
            if (i % 100 == 0)
                world.Feed(sysex);
        }
        EXPECT_EQ(AllocationsOnThisThread(), before) << "the back end's side";
        ASSERT_TRUE(
            WaitUntil([&] { return handled.load(std::memory_order_acquire) == kMessages; }));
        // The reception thread's side. Only its look at the port list (twice a second) may
        // allocate between two messages.
        int intervalsThatAllocated = 0;
        // Counts the gaps between consecutive messages in which the reception thread's allocation
        // count changed.
        for (std::size_t i = 1; i < kMessages; ++i)
            intervalsThatAllocated += allocationsAt[i] != allocationsAt[i - 1];
        EXPECT_LE(intervalsThatAllocated, 2);
    }

    TEST_F(MidiInFixture, closingStopsDeliveryAndTheComponentCanOpenAgain)
    {
        OpenAndStart("Keys:out");
        in->CloseDevice();
        // Closing destroys the fake input connection, which clears the sink, so the next feed goes
        // nowhere.
        EXPECT_EQ(world.sink, nullptr);
        world.Feed({ 0x90, 0x3C, 0x40 });
        OpenAndStart("Faders:out");
        world.Feed({ 0x91, 0x3D, 0x41 });
        // Only the message fed after reopening on Faders:out arrives.
        ASSERT_TRUE(WaitUntil([&] { return received.Count() == 1; }));
        EXPECT_EQ(received.Events()[0], PackShortEvent(0x91, 0x3D, 0x41));
    }

} // namespace
} // namespace nd::test
