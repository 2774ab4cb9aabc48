// The main window's commands that the form performs itself, run from the command list as the
// window's menus and shortcuts run them.
#include "app/FormCommandTarget.h"
#include "app/MainCommandList.h"
#include "app/TfAction.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXStreamSave.h"
#include "nodes/TzmDXTransScale.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nd::test {
namespace {

    // The window's part is not under test here.
    class FormOnlyTarget final : public FormCommandTarget {
    public:
        using FormCommandTarget::FormCommandTarget;
        // These window-side overrides all do nothing, so only the commands the form performs
        // itself have an effect the cases below can observe.
        void PrintSetup() override { }
        void PrintWindow() override { }
        void CloseWindow() override { }
        void ShowOptions(OptionsPage) override { }
        void SelectDevice() override { }
        void SelectASIO() override { }
        void SelectDirectX() override { }
        void ShowMidiDialog() override { }
        void ShowJoystickDialog() override { }
        void ToggleJoystick() override { }
        void ToggleForceFeedback() override { }
        void ScaleSetup() override { }
        void ToggleCloudAnimation() override { }
        void ToggleStructureAnimation() override { }
        void ShowHelp() override { }
        void ShowAbout() override { }
        void OpenUsersPage() override { }
    };

    // ASSERT_NE returns only from this helper. An unknown name fails the test, but the calling
    // loop still goes on to the next case.
    void RunCommandNamed(const char* name, MainCommandTarget& target)
    {
        const MainCommand* command = FindMainCommand(name);
        ASSERT_NE(command, nullptr) << name;
        RunMainCommand(*command, target, false);
    }

    // The "Scale" node's curve as text, one point per line, which the scale cases compare whole.
    std::string ScaleCurve(const TfAction& form)
    {
        return form.Node<TzmDXTransScale>("Scale")->zmDXPointsText();
    }

    TEST(FormCommandTarget, commandsChangeTheFormAsTheirNamesSay)
    {
        // Created before the form and never passed to it. The final check relies on it recording
        // any dialog the commands open.
        RecordingDialogs dialogs;
        TfAction form;
        // A render device built with no output and bound to the form lets aStart and aStop be
        // observed through its DSP flag.
        TzmDXRenderDevice offline(nullptr);
        form.BindDeviceTo(offline);
        FormOnlyTarget target(form);

        // The cases run in order on the same form and device, so each expectation depends on the
        // commands before it. The first rotation gives offset 9 and the second 8, and aScaleReset
        // moves the point that aScale3dB set to -3 back to 40.
        const struct {
            const char* commands;
            std::function<std::string()> shows;
            const char* expected;
        } cases[] = {
            { "aStart", [&] { return std::to_string(offline.GetzmDXDSPOn()); }, "1" },
            { "aStop", [&] { return std::to_string(offline.GetzmDXDSPOn()); }, "0" },
            // Each rotation moves every output one channel down, from the first to the last.
            { "aChannelRotate", [&] { return std::to_string(form.ChannelOffset()); }, "9" },
            { "aChannelRotate", [&] { return std::to_string(form.ChannelOffset()); }, "8" },
            { "aScale3dB", [&] { return ScaleCurve(form); }, "-90 -90 false\n-3 -3 false" },
            { "aScaleReset", [&] { return ScaleCurve(form); }, "-90 -90 false\n40 40 false" },
            { "aNew2", [&] { return form.Save().zmFileName(); }, "Untitled" },
        };
        for (const auto& c : cases) {
            // Tags any failure with the command name, since one lambda per case does the reading.
            SCOPED_TRACE(c.commands);
            RunCommandNamed(c.commands, target);
            EXPECT_EQ(c.shows(), c.expected);
        }
        // None of these commands may open a dialog.
        EXPECT_TRUE(dialogs.calls.empty());
    }

} // namespace
} // namespace nd::test
