// The device set-up of the command layer: the first start's set-up, the dialogs' outcome (the
// first output channel, the device left running or stopped) and the switch between the JACK
// and the ALSA device.
#include "app/ActionTable.h"
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/FakeBridgeLink.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/FakePcmBackend.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/QueuedGuiDispatcher.h"
#include "platform/jack/JackLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // A form whose dialogs record that they were shown and answer as told.
    class SetUpForm : public TfAction {
    public:
        // The ALSA device gets the FakePcmBackend and manual polling before any action can start
        // it.
        SetUpForm()
        {
            DirectX().SetBackend(&pcm);
            DirectX().SetManualPolling(true);
        }
        // The device is switched off when the form goes away, so no test leaves it running.
        ~SetUpForm() override { DirectX().SetzmDXDSPOn(false); }

        FakePcmBackend pcm;
        // windowed answers HasDeviceDialogs, answer is returned by both dialogs, and whileShown
        // runs while a dialog is up. shown records which dialogs appeared, and running records
        // each ShowRunning call.
        bool windowed = true;
        bool answer = false;
        std::function<void()> whileShown;
        std::vector<std::string> shown;
        std::vector<bool> running;

    protected:
        bool HasDeviceDialogs() const override { return windowed; }
        bool RunDirectXDialog() override { return Show("ALSA"); }
        bool RunAsioDialog() override { return Show("JACK"); }
        void ShowRunning(bool on) override { running.push_back(on); }

    private:
        // Both dialog overrides go through Show, so shown keeps the order in which the ALSA and
        // JACK dialogs appeared.
        bool Show(const std::string& which)
        {
            shown.push_back(which);
            if (whileShown)
                whileShown();
            return answer;
        }
    };

    TEST(DeviceSetup, theFirstStartSetsTheDeviceUpBeforeStartingWhereDialogsCanShow)
    {
        // Without dialogs the first-start flag stays set, so the set-up still happens on a later
        // start with a window. The device starts either way.
        for (const bool windowed : { true, false }) {
            SetUpForm form;
            form.windowed = windowed;
            form.ExecuteAction(kActionStartStop, 1);
            EXPECT_EQ(form.shown,
                windowed ? std::vector<std::string> { "ALSA" } : std::vector<std::string> {})
                << windowed;
            EXPECT_EQ(form.Opt().zmFirstStart(), !windowed)
                << "kept for a start with a window: " << windowed;
            EXPECT_TRUE(form.DirectX().GetzmDXDSPOn()) << windowed;
            form.shown.clear();
            // A second start action with the device already on must not show the set-up dialog
            // again.
            form.ExecuteAction(kActionStartStop, 1);
            EXPECT_TRUE(form.shown.empty()) << "only once: " << windowed;
        }
    }

    TEST(DeviceSetup, okTakesTheFirstOutputChannelAndTheDeviceStaysAsItWas)
    {
        struct Case {
            bool answer;
            bool runningBefore;
            int offsetAfter;
        };
        // OK sets the channel offset to 0 and Cancel keeps the earlier 3, whether or not the
        // device was running.
        for (const Case c : { Case { true, false, 0 }, Case { false, false, 3 },
                 Case { true, true, 0 }, Case { false, true, 3 } }) {
            SetUpForm form;
            // With the first-start flag cleared, the start below shows no dialog, so
            // SelectDevice's dialog is the only entry in shown.
            form.Opt().SetzmFirstStart(false);
            form.SetChannelOffset(3);
            if (c.runningBefore)
                form.ExecuteAction(kActionStartStop, 1);
            // Earlier ShowRunning calls are dropped, so only the one made by SelectDevice is
            // checked.
            form.running.clear();
            form.answer = c.answer;
            // The dialog's Apply stops and restarts a running device.
            form.whileShown = [&] {
                const bool wasOn = form.DirectX().GetzmDXDSPOn();
                form.DirectX().SetzmDXDSPOn(false);
                form.DirectX().SetzmDXDSPOn(wasOn);
            };
            form.SelectDevice();
            EXPECT_EQ(form.shown, std::vector<std::string> { "ALSA" });
            EXPECT_EQ(form.ChannelOffset(), c.offsetAfter) << c.answer << c.runningBefore;
            EXPECT_EQ(form.DirectX().GetzmDXDSPOn(), c.runningBefore);
            EXPECT_EQ(form.running, std::vector<bool> { c.runningBefore })
                << "the window follows the device";
        }
    }

    TEST(DeviceSetup, aPlugInHostDrivingTheGraphLeavesNothingToSetUp)
    {
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed(&gui);
        auto plug = std::make_shared<FakeLink::Shared>();
        SetUpForm form;
        form.VST().SetLinkFactory([plug] { return std::make_unique<FakeLink>(plug); });
        form.VST().SetzmDXVSTRun(true);
        PostBridgeCommand(*plug, BridgeBlock(256, 2, 10));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The device switches on through calls posted to the GUI dispatcher. The loop runs them as
        // they arrive and gives up after ten seconds, so a stalled link fails the assert and does
        // not hang the test.
        while (!form.VST().GetzmDXDSPOn() && std::chrono::steady_clock::now() < deadline)
            if (gui.WaitForCall(std::chrono::milliseconds(5)))
                gui.RunPending();
        ASSERT_TRUE(form.VST().GetzmDXDSPOn());
        // With the plug-in host driving the graph, neither the ALSA nor the JACK choice shows a
        // dialog or takes the active device from it.
        for (const bool asio : { false, true }) {
            form.Opt().SetzmASIO(asio);
            form.SelectDevice();
        }
        EXPECT_TRUE(form.shown.empty());
        EXPECT_EQ(&form.ActiveDevice(), &form.VST());
        form.VST().SetzmDXVSTRun(false);
    }

    TEST(DeviceSetup, choosingJackBindsTheGraphToItAndAlsaTakesItBack)
    {
        // JackLoadLibrary failing means the JACK library cannot be loaded, so the test is skipped
        // rather than failed.
        if (!JackLoadLibrary())
            GTEST_SKIP() << "the JACK library is not installed";
        SetUpForm form;
        form.Opt().SetzmFirstStart(false);
        form.ExecuteAction(kActionStartStop, 1);
        ASSERT_TRUE(form.DirectX().GetzmDXDSPOn());
        form.Opt().SetzmASIO(true);
        form.SelectDevice();
        EXPECT_EQ(form.shown, std::vector<std::string> { "JACK" });
        EXPECT_FALSE(form.DirectX().GetzmDXDSPOn()) << "the ALSA device stops for JACK";
        EXPECT_EQ(&form.ActiveDevice(), &form.ASIO());

        // SelectDirectX shows the ALSA dialog, clears zmASIO and makes the ALSA device active
        // again.
        form.SelectDirectX();
        EXPECT_EQ(form.shown, (std::vector<std::string> { "JACK", "ALSA" }));
        EXPECT_FALSE(form.Opt().zmASIO());
        EXPECT_EQ(&form.ActiveDevice(), &form.DirectX());
    }

} // namespace
} // namespace nd::test
