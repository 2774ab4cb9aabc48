// What the ALSA and JACK set-up dialogs show and store, against stand-in PCMs and a stand-in JACK
// server: the values read on showing, the enabling rules, Apply's single stop and start, and the
// info window's texts.
#include "app/AsioSetupDialogLogic.h"
#include "app/DXSetupDialogLogic.h"
#include "devices/AsioSampleConversion.h"
#include "devices/FakeJackBackend.h"
#include "devices/FakePcmBackend.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Each test gets a TzmDXDSP set up on the FakePcmBackend. Its opens counter and Out records
    // let tests count device restarts and read the rate a PCM was opened at.
    struct AlsaSetup : ::testing::Test {
        Component form { nullptr };
        FakePcmBackend pcm;
        // The form is declared before the device, so it already exists when the device is built
        // with its address.
        TzmDXDSP* device = new TzmDXDSP(&form);

        // The backend and manual polling are set before any dialog reads the device. Two output
        // slots and one input slot give Shown() two output entries and one input entry.
        void SetUp() override
        {
            device->SetBackend(&pcm);
            device->SetManualPolling(true);
            device->SetzmDXDeviceCountOutput(2);
            device->SetzmDXDeviceCountInput(1);
        }
        // The device is switched off after each test, so a test that started it leaves nothing
        // running.
        void TearDown() override { device->SetzmDXDSPOn(false); }
    };

    TEST_F(AlsaSetup, showsTheDeviceWithAutomaticNumbersResolvedAndItsPcmsListed)
    {
        // Four interrupts give a power position of 14, by the rule in the comment on that check.
        device->SetzmDXDeviceInterrupts(4);
        const DXSetupDialogLogic dialog(*device);
        const DXSetupSettings& shown = dialog.Shown();
        EXPECT_EQ(shown.rate, 44100);
        EXPECT_EQ(shown.deviceSampleCount, 8192);
        EXPECT_EQ(shown.power, 14) << "reversed: 18 - interrupts";
        EXPECT_EQ(shown.outputs, (std::vector<int> { 0, -1 })) << "the first pair plays on default";
        EXPECT_EQ(shown.inputs, (std::vector<int> { 0 }));
        ASSERT_EQ(dialog.OutputItems().size(), 4u) << "no device, then default, Card A, Card B";
        EXPECT_EQ(dialog.OutputItems()[0].text, LangText("CDX_SelectNoDevice"));
        // The item list holds "no device" first and then "default", so the item for device number
        // n sits at index n + 1: -1 is at 0 and 2 (Card B) is at 3. A number with no item, such as
        // 9, gives -1.
        EXPECT_EQ(DXSetupDialogLogic::ItemIndex(dialog.OutputItems(), 2), 3);
        EXPECT_EQ(DXSetupDialogLogic::ItemIndex(dialog.OutputItems(), 9), -1);
        EXPECT_EQ(dialog.InputItems().size(), 3u);
        // The rate list begins with 96000 as its first entry.
        EXPECT_EQ(dialog.Rates().front(), 96000);
        struct Case {
            int pair;
            const char* label;
        };
        // PairLabel numbers channels from one: pair p covers channels 2p + 1 and 2p + 2, so pair 7
        // gives "15 + 16:".
        for (const Case c : { Case { 0, "1 + 2:" }, Case { 1, "3 + 4:" }, Case { 7, "15 + 16:" } })
            EXPECT_EQ(DXSetupDialogLogic::PairLabel(c.pair), c.label);
        // 2205 samples at 44100 Hz last 0.05 s, shown as 50 whole milliseconds.
        EXPECT_EQ(DXSetupDialogLogic::LatencyText(2205, 44100), "50 msec");
    }

    TEST_F(AlsaSetup, applyStoresEverythingWithOneStopAndOneStartOfARunningDevice)
    {
        // Apply runs once with the device off and once with it on. The off pass must open no PCMs,
        // and the on pass must restart only once for all the changed fields.
        for (const bool running : { false, true }) {
            device->SetzmDXDSPOn(running);
            const int opens = pcm.opens;
            DXSetupDialogLogic dialog(*device);
            DXSetupSettings changed = dialog.Shown();
            changed.rate = 22050;
            changed.deviceSampleCount = 4410;
            // power holds a slider position, not an interrupt count. Apply must convert the
            // position for 6 back to 6 interrupts, as the check below confirms.
            changed.power = DXPowerPosition(6);
            changed.outputs = { 1, 2 };
            // -1 is the "no device" item, so the only input slot is left with no device.
            changed.inputs = { -1 };
            dialog.Apply(changed);
            EXPECT_EQ(device->zmDXDeviceSampleCount(), 4410);
            EXPECT_EQ(device->zmDXDeviceInterrupts(), 6);
            EXPECT_EQ(device->GetOutputDeviceNo(0), 1);
            EXPECT_EQ(device->GetOutputDeviceNo(1), 2);
            EXPECT_EQ(device->GetInputDeviceNo(0), -1);
            EXPECT_EQ(device->GetzmDXDSPOn(), running);
            EXPECT_EQ(pcm.opens - opens, running ? 2 : 0)
                << "one restart for the whole change: Card A and Card B opened once";
            if (running)
                EXPECT_EQ(pcm.Out("cardA").rate, 22050) << "restarted at the new rate";
            // The device is switched off so the next pass starts from the stopped state and a
            // fresh opens baseline.
            device->SetzmDXDSPOn(false);
        }
    }

    TEST_F(AlsaSetup, startIsOfferedOnlyWhenOffWithAFirstOutputChosenAndStopOnlyWhenOn)
    {
        DXSetupDialogLogic dialog(*device);
        // StartEnabled's argument is whether a first output is chosen. Start is offered only when
        // the device is off and that output is set.
        EXPECT_TRUE(dialog.StartEnabled(true));
        EXPECT_FALSE(dialog.StartEnabled(false));
        EXPECT_FALSE(dialog.StopEnabled());
        dialog.StartDSP(dialog.Shown());
        EXPECT_TRUE(device->GetzmDXDSPOn());
        EXPECT_FALSE(dialog.StartEnabled(true));
        EXPECT_TRUE(dialog.StopEnabled());
        dialog.StopDSP();
        EXPECT_FALSE(device->GetzmDXDSPOn());
    }

    // The server is shared by the fixture and the backend, so tests can change its rate, buffer
    // size and running state and read opens and openedServer after the device has taken the
    // backend.
    struct JackSetup : ::testing::Test {
        std::shared_ptr<FakeJackServer> server = std::make_shared<FakeJackServer>();
        Component form { nullptr };
        TzmDXASIO* device = new TzmDXASIO(&form, std::make_unique<FakeJackBackend>(server));
        RecordingDialogs dialogs;

        void SetUp() override { device->SetServerNames({ "studio" }); }
        void TearDown() override { device->SetzmDXDSPOn(false); }
    };

    TEST_F(JackSetup, controlsOfTheServerAreLockedWhileTheDeviceRuns)
    {
        for (const bool running : { false, true }) {
            // Rate, offsets, options, info and start are enabled only while the device is off, and
            // stop only while it runs.
            const AsioSetupEnabling e = AsioEnablingFor(running);
            EXPECT_EQ(e.rate, !running);
            EXPECT_EQ(e.offsets, !running);
            EXPECT_EQ(e.options, !running);
            EXPECT_EQ(e.info, !running);
            EXPECT_EQ(e.start, !running);
            EXPECT_EQ(e.stop, running);
        }
        AsioSetupDialogLogic dialog(*device);
        // DriverNames puts "default" before the names given to SetServerNames.
        EXPECT_EQ(dialog.DriverNames(), (std::vector<std::string> { "default", "studio" }));
        EXPECT_EQ(dialog.Rates().size(), std::size(kDXSetupRates));
        dialog.StartDSP(dialog.Shown());
        ASSERT_TRUE(dialog.Running());
        // While the device runs, the rate list shrinks to the single rate the server reports.
        EXPECT_EQ(dialog.Rates(), std::vector<int> { 48000 }) << "the server's own rate only";
        dialog.DriverChanged();
        EXPECT_FALSE(dialog.Running()) << "another server: the device goes off";
    }

    TEST_F(JackSetup, applyStoresServerRateAndOffsetsCountedFromOneAndRestartsOnce)
    {
        device->SetzmDXDSPOn(true);
        const int opens = server->opens;
        AsioSetupDialogLogic dialog(*device);
        AsioSetupSettings shown = dialog.Shown();
        // Offsets are shown counted from one, while the device stores them counted from zero. So
        // the shown 2 below is stored as 1.
        EXPECT_EQ(shown.inputOffset, 1);
        EXPECT_EQ(shown.outputOffset, 1);
        // Driver index 1 picks "studio" from the names list, which the server records as
        // openedServer.
        shown.driver = 1;
        shown.inputOffset = 2;
        // 300 is above the spin box's limit of 255, so it is held there first and then stored as
        // 254.
        shown.outputOffset = 300;
        dialog.Apply(shown);
        EXPECT_EQ(device->zmDXDeviceNo(), 1);
        EXPECT_EQ(device->zmDXOffsetInputChannels(), 1);
        EXPECT_EQ(device->zmDXOffsetOutputChannels(), 254) << "held at the spin box's 255";
        EXPECT_TRUE(device->GetzmDXDSPOn());
        EXPECT_EQ(server->openedServer, "studio");
        EXPECT_EQ(server->opens - opens, 1) << "one restart for the whole change";
    }

    TEST_F(JackSetup, infoShowsTheServerAndTakesItsRateOptionsSaySoThereIsNoPanel)
    {
        server->rate = 44100;
        server->bufferSize = 256;
        AsioSetupDialogLogic dialog(*device);
        // rate starts at a value other than the server's, to show that Info writes the server's
        // rate into it.
        int rate = 96000;
        const auto info = dialog.Info(0, rate);
        ASSERT_TRUE(info);
        EXPECT_EQ(rate, 44100) << "the combo takes the server's rate";
        // 256 + 64 = 320 frames at 44100 Hz is about 7.26 ms, printed with one decimal as 7.3.
        EXPECT_EQ(AsioLatencyText(info->inputLatency, info->sampleRate), "7.3 ms") << "256 + 64";
        EXPECT_EQ(AsioVersionText(info->version), "$01091500");
        EXPECT_EQ(AsioSampleTypeText(info->sampleType),
            "Float32LSB " + LangText("CASIO_GoodChannelType"));
        EXPECT_EQ(
            AsioSampleTypeText(kAsioInt16MSB), "Int16MSB " + LangText("CASIO_BadChannelType"));
        EXPECT_EQ(AsioLatencyText(100, 0), "0.0 ms") << "no rate, no division";

        // ShowOptions shows a message in place of a settings panel. RecordingDialogs captures that
        // one call with its text and title.
        dialog.ShowOptions();
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_NotPresentText"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CASIO_NotPresentCaption"));

        // With the server not running, Info returns nothing and leaves the caller's rate
        // untouched.
        server->serverRunning = false;
        rate = 96000;
        EXPECT_FALSE(dialog.Info(0, rate));
        EXPECT_EQ(rate, 96000);
    }

} // namespace
} // namespace nd::test
