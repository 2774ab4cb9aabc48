// The ASIO-style device against a stand-in JACK server: periods, conversions, the load guard,
// channel offsets, the driver list and how the server's notifications reach the GUI thread.
#include "FakeJackBackend.h"
#include "devices/AsioSampleConversion.h"
#include "devices/TzmDXASIO.h"
#include "engine/MessageProbe.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TestNodes.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/SteppedLoadClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace nd {
namespace {

    using test::CounterSource;
    using test::FakeJackBackend;
    using test::FakeJackServer;

    // The device with a clock the test steers, so the measured load is what the test asks for.
    class SteeredAsio : public test::SteppedLoadClock<TzmDXASIO> {
    public:
        // Gives the device a FakeJackBackend over the test's shared server. Periods and
        // notifications are then driven through the server object while the device only sees its
        // backend. The busyStep and idleStep fields used by the load tests set the load the device
        // measures.
        SteeredAsio(Component* owner, std::shared_ptr<FakeJackServer> server)
            : SteppedLoadClock(owner, std::make_unique<FakeJackBackend>(std::move(server)))
        {
        }
    };

    // Writes value into every sample; counts its Process calls.
    class ConstantSource : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        // Ignores its input and block list and fills exactly count samples of its own buffer with
        // value. Every sample of the period therefore carries the one level that the tests divide
        // by 32767.
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            ++processCalls;
            std::fill(Buffer(), Buffer() + count, value);
        }
        // Raw integer level. 16384 arrives on a float port as 16384/32767, about 0.50002. 40000
        // lies above 32767 and is expected to arrive as about 1.2207.
        std::int32_t value = 0;
        int processCalls = 0;
    };

    // Members are built in declaration order, so the server exists before the device that wraps
    // it, and every node is created with form as its owner. The queued dispatcher and the
    // recording dialogs catch GUI-thread work and message boxes so that tests can inspect them.
    struct AsioDevice : ::testing::Test {
        // The backend holds this same server, so a test that changes rate, bufferSize or the
        // failure flags affects the device's next open.
        std::shared_ptr<FakeJackServer> server = std::make_shared<FakeJackServer>();
        Component form { nullptr };
        // Tests read and set the steered load fields through this SteeredAsio pointer. One test
        // deletes the device itself.
        SteeredAsio* device = new SteeredAsio(&form, server);
        TzmDXMessager* hub = new TzmDXMessager(&form);
        test::MessageProbe* probe = new test::MessageProbe(&form, "Probe", hub);
        QueuedGuiDispatcher gui;
        // Posted requests wait in gui until a test calls RunPending. This lets a test observe the
        // device between a server notification and its handling.
        ScopedGuiDispatcher useGui { &gui };
        test::RecordingDialogs dialogs;

        // Links the device to hub before each test body runs, so M_DSPOn announcements reach the
        // probe listening on hub.
        void SetUp() override { device->zmDXMessagerLink().SetMessager(hub); }

        // Nodes are matched by name: MakeOut's input list refers to the name set here.
        template <class Node> Node* MakeSource(const std::string& name)
        {
            auto* node = new Node(&form);
            node->SetName(name);
            return node;
        }
        // The channel chooses which server output port the block lands on, which Port then reads
        // by the same index.
        TzmDXOut* MakeOut(const std::string& name, const std::string& input, TDXChannel channel)
        {
            auto* out = new TzmDXOut(&form);
            out->SetName(name);
            out->SetzmDXInputList({ input });
            out->SetzmDXChannel(channel);
            out->SetzmDXDSP(device);
            return out;
        }
        // at() throws for a port the device did not register, so a test that reads a missing port
        // fails instead of reading stray memory.
        std::vector<float>& Port(int output) { return server->outputs.at(output); }
        // Only the most recent message counts, so an earlier M_DSPOn cannot satisfy the check.
        bool LastDspOnMessage() const
        {
            return !probe->received.empty() && probe->received.back() == "M_DSPOn";
        }
    };

    // Built without the fixture, because the fixture already owns a device and any further one
    // would be refused.
    TEST(AsioSingleInstance, aSecondDeviceIsRefusedAndItsFailureLeavesTheFirstWorking)
    {
        auto server = std::make_shared<FakeJackServer>();
        Component form { nullptr };
        auto* first = new TzmDXASIO(&form, std::make_unique<FakeJackBackend>(server));
        try {
            // The constructor must throw while another device lives, so this allocation is never
            // expected to yield an object.
            new TzmDXASIO(&form, std::make_unique<FakeJackBackend>(server));
            FAIL() << "a second device was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Only one TzmDXASIO Component allowed!");
        }
        // The refused construction must leave the owner holding only first.
        EXPECT_EQ(form.Components().size(), 1u) << "the refused device left nothing behind";

        first->SetzmDXDSPOn(true);
        EXPECT_TRUE(first->zmDXDSPOn());
        // One server period must drive exactly one device cycle, as counted by ServedPeriods.
        server->RunPeriod();
        EXPECT_EQ(first->ServedPeriods(), 1u);
        delete first;
        // Once first is deleted, a new device constructs and deletes without throwing. The
        // one-device rule therefore depends only on a live device.
        EXPECT_NO_THROW(delete new TzmDXASIO(&form, std::make_unique<FakeJackBackend>(server)))
            << "a device may be made again once the first is gone";
    }

    TEST_F(AsioDevice, startingTakesTheServersRateAndBlockSizeAndAnnouncesIt)
    {
        server->rate = 96000;
        server->bufferSize = 128;
        auto* source = MakeSource<ConstantSource>("Source");
        MakeOut("OutL", "Source", 0);
        // The setter has no effect here: the block size reads back as 1024 both before and after
        // it.
        device->SetzmDXSampleCountDSP(512);
        EXPECT_EQ(device->zmDXSampleCountDSP(), 1024) << "the block size is the server's matter";

        // Opening reads 96000 and 128 from the server and pushes both values into the graph's
        // nodes.
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn());
        EXPECT_EQ(device->zmDXSampleRate(), 96000);
        EXPECT_EQ(device->zmDXSampleCountDSP(), 128);
        EXPECT_EQ(source->zmDXSampleRate(), 96000) << "the graph runs at the server's rate";
        EXPECT_EQ(source->zmDXSampleCountDSP(), 128);
        EXPECT_TRUE(source->Running());
        EXPECT_TRUE(LastDspOnMessage());
        // Driver 0 opens the server under an empty name.
        EXPECT_EQ(server->openedServer, "") << "driver 0 is the default server";
        EXPECT_EQ(server->openedClient, "NimbuloDovo");
        // RunPending returns how many posted calls it ran. The rate report made during opening
        // must post none.
        EXPECT_EQ(gui.RunPending(), 0) << "the rate reported while opening asks for nothing";

        // Switching off must close the client and stop the nodes.
        device->SetzmDXDSPOn(false);
        EXPECT_FALSE(server->open);
        EXPECT_FALSE(source->Running());
    }

    TEST_F(AsioDevice, graphBlocksReachTheOutputPortsAsFloatsWithoutClipping)
    {
        auto* left = MakeSource<ConstantSource>("Left");
        auto* right = MakeSource<ConstantSource>("Right");
        left->value = 16384;
        right->value = 40000;
        MakeOut("OutL", "Left", 0);
        MakeOut("OutR", "Right", 1);
        device->SetzmDXDSPOn(true);
        server->RunPeriod();

        ASSERT_EQ(server->outputs.size(), 2u);
        // 16384 / 32767 compared as float; the right channel divides by the same 32767 with no
        // limit at 1.0.
        for (float s : Port(0))
            ASSERT_FLOAT_EQ(s, 16384.0f / 32767.0f);
        for (float s : Port(1))
            ASSERT_FLOAT_EQ(s, 40000.0f / 32767.0f) << "levels above full scale pass unclipped";
    }

    TEST_F(AsioDevice, anOutputWithoutABlockPlaysSilenceNotWhatThePortHeld)
    {
        MakeSource<ConstantSource>("Left")->value = 1000;
        MakeOut("OutL", "Left", 0); // nothing on channel 1
        device->SetzmDXDSPOn(true);
        server->RunPeriod();
        // Channel 1 has no output node. Its port must be all zeros each period, not whatever the
        // port buffer held before.
        for (float s : Port(1))
            ASSERT_EQ(s, 0.0f);
    }

    TEST_F(AsioDevice, captureReachesTheGraphRoundedAndClampedToIntegers)
    {
        // The TzmDXIn node attached to the device reads capture port 0. OutL plays it back, so the
        // capture conversion can be read on playback port 0.
        auto* in = new TzmDXIn(&form);
        in->SetName("In");
        in->SetzmDXDSP(device);
        MakeOut("OutL", "In", 0);
        device->SetzmDXDSPOn(true);
        // Only the first five samples are set; resize pads the rest with zeros up to the server's
        // period.
        server->inputs.at(0) = { 0.5f, -1.0f, 1e20f, NAN, 0.25f };
        server->inputs.at(0).resize(server->bufferSize, 0.0f);
        server->RunPeriod();

        // 0.5 * 32767 = 16383.5 rounds to even; a huge value and NaN never become undefined.
        const std::vector<float> expected
            = { 16384.0f / 32767.0f, -1.0f, 2147483647.0f / 32767.0f, 0.0f, 8192.0f / 32767.0f };
        // -1.0 × 32767 gives -32767, which plays back as exactly -1.0. 1e20 is held at the int32
        // maximum 2147483647. 0.25 × 32767 = 8191.75 rounds to 8192.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_FLOAT_EQ(Port(0)[i], expected[i]) << "sample " << i;
    }

    TEST_F(AsioDevice, aBlockSkippedByTheLoadGuardIsSilenceAndRaisesOverload)
    {
        // CounterSource produces nonzero samples and counts its Process calls, which shows whether
        // the third block was computed.
        auto* source = MakeSource<CounterSource>("Source");
        MakeOut("OutL", "Source", 0);
        device->busyStep = 990; // 99 % of every period is spent computing
        device->idleStep = 10;
        device->SetzmDXDSPOn(true);
        // The first two periods are computed, and their measured load drives zmDXCPU above 95. The
        // next period is then the one the guard skips.
        server->RunPeriod();
        server->RunPeriod();
        ASSERT_GT(device->zmDXCPU(), 95);
        ASSERT_NE(Port(0)[10], 0.0f) << "computed blocks carry sound";
        // Call count taken before the skipped period, so any node run inside it would raise it.
        const int calls = source->processCalls;

        server->RunPeriod();
        EXPECT_EQ(source->processCalls, calls) << "no node runs in a skipped block";
        for (float s : Port(0))
            ASSERT_EQ(s, 0.0f) << "a skipped block plays silence, not the port's old samples";
        EXPECT_TRUE(device->zmDXOverload());
        // An M_Timer2 message, delivered here directly with no sender, clears the overload flag.
        TDXMsg timer2;
        timer2.Name = "M_Timer2";
        device->MessageReceive(nullptr, timer2);
        EXPECT_FALSE(device->zmDXOverload());
    }

    // After two periods at 99 % load, switching off must reset zmDXCPU to 0.
    TEST_F(AsioDevice, restartingForgetsTheMeasuredLoad)
    {
        MakeSource<CounterSource>("Source");
        MakeOut("OutL", "Source", 0);
        device->busyStep = 990;
        device->idleStep = 10;
        device->SetzmDXDSPOn(true);
        server->RunPeriod();
        server->RunPeriod();
        ASSERT_GT(device->zmDXCPU(), 95);
        device->SetzmDXDSPOn(false);
        EXPECT_EQ(device->zmDXCPU(), 0);
    }

    TEST_F(AsioDevice, anXrunRaisesOverloadAtOnceAndStopsNothing)
    {
        device->SetzmDXDSPOn(true);
        // Both xruns are tallied in the middle field of the trouble counts. Overload is raised
        // inside the callback, nothing is posted to the GUI queue, and the device keeps running.
        server->events->Xrun();
        server->events->Xrun();
        EXPECT_EQ(device->Trouble().Counts(), (DeviceTroubleCounts { 0, 2, 0 }));
        EXPECT_TRUE(device->zmDXOverload());
        EXPECT_EQ(gui.RunPending(), 0);
        EXPECT_TRUE(device->zmDXDSPOn());
    }

    TEST_F(AsioDevice, aNewServerBlockSizeRestartsTheDeviceFromTheGuiThread)
    {
        auto* source = MakeSource<CounterSource>("Source");
        MakeOut("OutL", "Source", 0);
        device->SetzmDXDSPOn(true);
        server->bufferSize = 256;
        // The notification only posts a restart, so the client has still been opened just once.
        server->events->BufferSizeChanged(256);
        EXPECT_EQ(server->opens, 1) << "nothing is restarted inside the callback";

        // Until the restart a period of the new size cannot be computed: it is silence.
        const int calls = source->processCalls;
        // A period of the new size arrives while the graph still has the old block size. No node
        // runs and port 0 stays silent.
        server->RunPeriod(256);
        EXPECT_EQ(source->processCalls, calls);
        for (float s : Port(0))
            ASSERT_EQ(s, 0.0f);

        // Running the one posted request closes and reopens the client, which makes two opens in
        // all. The graph takes 256 as its block size.
        EXPECT_EQ(gui.RunPending(), 1);
        EXPECT_EQ(server->opens, 2);
        EXPECT_TRUE(device->zmDXDSPOn());
        EXPECT_EQ(device->zmDXSampleCountDSP(), 256);
        EXPECT_EQ(source->zmDXSampleCountDSP(), 256);
        // After the restart, periods run the nodes again.
        server->RunPeriod();
        EXPECT_GT(source->processCalls, calls);
    }

    TEST_F(AsioDevice, aNewServerRateIsAdoptedFromTheGuiThread)
    {
        auto* source = MakeSource<CounterSource>("Source");
        MakeOut("OutL", "Source", 0);
        device->SetzmDXDSPOn(true);
        server->rate = 44100;
        // Only the rate notification posts a request. The 48000 read afterwards is the rate in
        // force before the change.
        server->events->SampleRateChanged(44100);
        server->events->BufferSizeChanged(server->bufferSize); // unchanged: asks nothing
        EXPECT_EQ(device->zmDXSampleRate(), 48000) << "nothing changes inside the callback";

        // The single posted call reopens the client once and carries the new rate into the graph.
        EXPECT_EQ(gui.RunPending(), 1) << "one posted call serves every request";
        EXPECT_EQ(device->zmDXSampleRate(), 44100);
        EXPECT_EQ(source->zmDXSampleRate(), 44100);
        EXPECT_TRUE(device->zmDXDSPOn());
        EXPECT_EQ(server->opens, 2);
    }

    TEST_F(AsioDevice, aServerShutdownStopsTheDeviceAndSaysSo)
    {
        auto* source = MakeSource<CounterSource>("Source");
        MakeOut("OutL", "Source", 0);
        device->SetzmDXDSPOn(true);
        // The shutdown callback only posts. The posted call then switches the device off, closes
        // the client, stops the nodes, announces M_DSPOn and shows the CASIO_NoDriver dialog once.
        server->events->ServerShutdown();
        EXPECT_TRUE(device->zmDXDSPOn()) << "the callback only posts";

        EXPECT_EQ(gui.RunPending(), 1);
        EXPECT_FALSE(device->zmDXDSPOn());
        EXPECT_FALSE(server->open) << "the dead client is closed";
        EXPECT_FALSE(source->Running());
        EXPECT_TRUE(LastDspOnMessage());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_NoDriver"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CASIO_NoDriverCaption"));
    }

    TEST_F(AsioDevice, aRequestPostedForADeviceThatIsGoneDoesNothing)
    {
        device->SetzmDXDSPOn(true);
        server->events->ServerShutdown();
        // The shutdown request is already queued when the device is deleted. It still runs,
        // counted as 1, but must show no dialog.
        delete device;
        EXPECT_EQ(gui.RunPending(), 1);
        EXPECT_TRUE(dialogs.calls.empty());
    }

    TEST_F(AsioDevice, aMissingLibraryOrServerLeavesTheDeviceOffWithItsText)
    {
        struct Case {
            bool library;
            bool serverRunning;
            const char* text;
            const char* caption;
        };
        // A missing library yields the ExternNotFound texts; a library without a running server
        // yields the NoDriver texts.
        const Case cases[] = {
            { false, true, "CASIO_zmDXExternNotFound", "CASIO_zmDXExternNotFoundCaption" },
            { true, false, "CASIO_NoDriver", "CASIO_NoDriverCaption" },
        };
        for (const Case& c : cases) {
            server->libraryPresent = c.library;
            server->serverRunning = c.serverRunning;
            // Cleared for each case so the dialog count and the last message belong to this start
            // attempt alone.
            dialogs.calls.clear();
            probe->received.clear();
            // Each failed start leaves the device off, so the next case makes a fresh attempt.
            device->SetzmDXDSPOn(true);
            EXPECT_FALSE(device->zmDXDSPOn()) << c.text;
            EXPECT_TRUE(LastDspOnMessage()) << "the state reached is announced";
            ASSERT_EQ(dialogs.calls.size(), 1u) << c.text;
            EXPECT_EQ(dialogs.calls[0].text, LangText(c.text));
            EXPECT_EQ(dialogs.calls[0].title, LangText(c.caption));
        }
        server->libraryPresent = false;
        dialogs.calls.clear();
        // With false the driver test reports failure and shows no dialog.
        EXPECT_FALSE(device->zmDXTestDrivers(false));
        EXPECT_TRUE(dialogs.calls.empty()) << "a quiet test shows nothing";
    }

    TEST_F(AsioDevice, aClientTheServerWillNotActivateIsClosedAndTheDeviceStaysOff)
    {
        // The client opens, but activation fails. The device must close that client and stay off.
        server->activateFails = true;
        device->SetzmDXDSPOn(true);
        EXPECT_FALSE(device->zmDXDSPOn());
        EXPECT_FALSE(server->open);
    }

    TEST_F(AsioDevice, offsetsAndWantedChannelsChooseThePhysicalPorts)
    {
        struct Case {
            std::string server; // "" the default one
            int physical;
            int offset;
            int wanted;
            int used;
            int firstPort; // index of the first physical port connected
        };
        // Used ports = min(wanted, physical − offset), with an offset beyond the last port clamped
        // to it. Eight ports at offset 4 wanting 10 gives 8 − 4 = 4 ports from index 4. Two ports
        // at offset 5 clamp to offset 1, giving 1 port from index 1. For "ASIO DirectX", offset 3
        // starts at port 2.
        const Case cases[] = {
            { "", 8, 4, 10, 4, 4 }, // limited by the ports after the offset
            { "", 8, 0, 2, 2, 0 }, // limited by the wish
            { "", 2, 5, 2, 1, 1 }, // an offset past the last port takes the last one
            { "ASIO DirectX", 8, 3, 2, 2, 2 }, // that driver pairs its channels
            { "", 0, 0, 2, 0, 0 },
        };
        for (const Case& c : cases) {
            // Reset for each case, so device number 1 selects "ASIO DirectX" and number 0 the
            // default server, opened with an empty name.
            device->SetServerNames({ "ASIO DirectX" });
            device->SetzmDXDeviceNo(c.server.empty() ? 0 : 1);
            server->physicalPlayback = c.physical;
            server->physicalCapture = c.physical;
            device->SetzmDXOffsetOutputChannels(static_cast<TDXChannel>(c.offset));
            device->SetzmDXOffsetInputChannels(static_cast<TDXChannel>(c.offset));
            device->SetzmDXWantOutputChannels(static_cast<TDXChannel>(c.wanted));
            device->SetzmDXWantInputChannels(static_cast<TDXChannel>(c.wanted));
            device->SetzmDXDSPOn(true);
            ASSERT_TRUE(device->zmDXDSPOn());
            EXPECT_EQ(server->openedServer, c.server);
            EXPECT_EQ(device->zmDXCountOutputChannels(), c.used) << c.physical << "/" << c.offset;
            EXPECT_EQ(device->zmDXCountInputChannels(), c.used);
            EXPECT_EQ(server->outputs.size(), static_cast<std::size_t>(c.used));
            // The stored offset reads back as set, even where the run used a clamped one: in the
            // 2-port case it stays 5.
            EXPECT_EQ(device->zmDXOffsetOutputChannels(), c.offset) << "the setting is kept";
            // The expected list is compared whole and in order: first each out_k to playback port
            // firstPort+k−1, then each capture port to in_k.
            std::vector<std::pair<std::string, std::string>> expected;
            for (int i = 0; i < c.used; ++i)
                expected.emplace_back(
                    "out_" + std::to_string(i + 1), server->PhysicalName(false, c.firstPort + i));
            for (int i = 0; i < c.used; ++i)
                expected.emplace_back(
                    server->PhysicalName(true, c.firstPort + i), "in_" + std::to_string(i + 1));
            EXPECT_EQ(server->connections, expected);
            // Switched off after each case so the next start opens afresh with the new settings.
            device->SetzmDXDSPOn(false);
        }
    }

    TEST_F(AsioDevice, theDriverListOffersTheDefaultServerAndTheNamedOnes)
    {
        int changes = 0;
        device->OnzmDXChangeDevice = [&changes] { ++changes; };
        // The blank name, the literal "default" and the repeated "studio" are dropped. What
        // remains is the default entry at index 0, then studio and live in first-seen order.
        device->SetServerNames({ "studio", " ", "default", "studio", "live" });
        ASSERT_EQ(device->Drivers().size(), 3u);
        EXPECT_EQ(device->Drivers()[0].Name, "default");
        EXPECT_EQ(device->Drivers()[0].ServerName, "");
        EXPECT_EQ(device->Drivers()[1].ServerName, "studio");
        EXPECT_EQ(device->Drivers()[2].ServerName, "live");

        // −1 leaves the number at 0 and fires nothing. 7 is clamped to 2 and fires
        // OnzmDXChangeDevice once.
        device->SetzmDXDeviceNo(-1);
        EXPECT_EQ(device->zmDXDeviceNo(), 0) << "a negative number is ignored";
        device->SetzmDXDeviceNo(7);
        EXPECT_EQ(device->zmDXDeviceNo(), 2) << "limited to the last driver";
        EXPECT_EQ(changes, 1);

        device->SetzmDXDSPOn(true);
        EXPECT_EQ(server->openedServer, "live");
        // Choosing another driver while running restarts the device on that server and fires the
        // change callback a second time.
        device->SetzmDXDeviceNo(1);
        EXPECT_TRUE(device->zmDXDSPOn()) << "a running device restarts on the new server";
        EXPECT_EQ(server->openedServer, "studio");
        EXPECT_EQ(changes, 2);

        // An empty list leaves only the default entry, so the number falls back to 0.
        device->SetServerNames({});
        EXPECT_EQ(device->zmDXDeviceNo(), 0) << "a server no longer named falls back";
    }

    TEST_F(AsioDevice, driverInfoDescribesTheServerWithoutTakingItFromTheRunningDevice)
    {
        server->physicalCapture = 4;
        server->bufferSize = 256;
        TAsioDriverInfo info;
        // Asked while the device is off, the query opens the server and closes it again. Latency
        // is one period plus the fake ports' delay: 256+64 for input and 256+128 for output.
        ASSERT_TRUE(device->zmDXDriverInfo(0, info));
        EXPECT_EQ(info.name, "default");
        // The value AsioVersionNumber gives for "1.9.21", as the version test below shows.
        EXPECT_EQ(info.version, 0x01091500u);
        EXPECT_EQ(info.inputChannels, 4);
        EXPECT_EQ(info.outputChannels, 2);
        EXPECT_EQ(info.inputLatency, 256u + 64u) << "a period, then the ports' own delay";
        EXPECT_EQ(info.outputLatency, 256u + 128u);
        EXPECT_EQ(info.sampleRate, 48000u);
        EXPECT_EQ(info.sampleType, kAsioFloat32LSB);
        EXPECT_FALSE(server->open) << "opened for the question only";

        device->SetzmDXDSPOn(true);
        const int opens = server->opens;
        // While the device runs, the query reuses the running client: no new open, and the client
        // stays active.
        ASSERT_TRUE(device->zmDXDriverInfo(0, info));
        EXPECT_EQ(server->opens, opens);
        EXPECT_TRUE(device->zmDXDSPOn() && server->active) << "the running client stays";

        device->SetzmDXDSPOn(false);
        server->serverRunning = false;
        const std::size_t reports = dialogs.calls.size();
        // With no server the query fails and shows exactly one dialog.
        EXPECT_FALSE(device->zmDXDriverInfo(0, info));
        EXPECT_EQ(dialogs.calls.size(), reports + 1) << "a server that is not there is reported";
    }

    TEST(AsioVersionNumber, takesOneBytePerNumberFromTheHighestDown)
    {
        struct Case {
            const char* text;
            std::uint32_t number;
        };
        // Each dotted number fills one byte from the top. "1.9.21" gives 01 09 15 00, since 21 is
        // 0x15. Numbers past the fourth are dropped, 300 is held at 0xFF, and empty or non-numeric
        // text gives 0.
        for (const Case c : { Case { "1.9.21", 0x01091500u }, Case { "0.3.65", 0x00034100u },
                 Case { "1.2.3.4.5", 0x01020304u }, Case { "300.1", 0xFF010000u }, Case { "", 0u },
                 Case { "unknown", 0u } })
            EXPECT_EQ(AsioVersionNumber(c.text), c.number) << c.text;
    }

} // namespace
} // namespace nd
