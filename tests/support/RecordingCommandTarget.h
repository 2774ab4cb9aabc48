// A MainCommandTarget stand-in for tests: records every operation a command asks for, as text
// ("ExecuteAction(11, 1)", "LoadBuiltInSheet(NEWRESET)", "ShowOptions(PluginBridge)", "OpenSheet").
// Thread: test main thread.
#pragma once

#include "app/MainCommandTarget.h"

#include <sstream>
#include <string>
#include <vector>

namespace nd::test {

// Each override appends one line of text naming the call and its arguments to calls, so a test can
// compare the whole sequence a command produced in a single equality check.
class RecordingCommandTarget final : public MainCommandTarget {
public:
    // Every call made so far, in the order made; the class itself never clears it.
    std::vector<std::string> calls;

    void ExecuteAction(int action, double value) override
    {
        std::ostringstream text;
        // The value uses ostream's default formatting, so 1.0 is written as 1 and 0.5 as 0.5,
        // giving texts such as ExecuteAction(11, 1).
        text << "ExecuteAction(" << action << ", " << value << ")";
        calls.push_back(text.str());
    }
    void LoadBuiltInSheet(const std::string& name) override
    {
        calls.push_back("LoadBuiltInSheet(" + name + ")");
    }
    void ShowOptions(OptionsPage page) override
    {
        // The names are indexed by the page's integer value, so this list must keep the order of
        // the OptionsPage values and hold a name for each of them.
        static const char* const names[] = { "LastUsed", "PluginBridge", "Uninstall" };
        calls.push_back(std::string("ShowOptions(") + names[static_cast<int>(page)] + ")");
    }
    void SetLanguage(int language) override
    {
        // to_string writes the plain decimal number, as in SetLanguage(1).
        calls.push_back("SetLanguage(" + std::to_string(language) + ")");
    }
    // The remaining operations take no arguments, so each records only its own name.
    void OpenSheet() override { calls.emplace_back("OpenSheet"); }
    void SaveSheet() override { calls.emplace_back("SaveSheet"); }
    void SaveSheetAs() override { calls.emplace_back("SaveSheetAs"); }
    void PrintSetup() override { calls.emplace_back("PrintSetup"); }
    void PrintWindow() override { calls.emplace_back("PrintWindow"); }
    void CloseWindow() override { calls.emplace_back("CloseWindow"); }
    void ToggleNewbieMode() override { calls.emplace_back("ToggleNewbieMode"); }
    void SelectDevice() override { calls.emplace_back("SelectDevice"); }
    void SelectASIO() override { calls.emplace_back("SelectASIO"); }
    void SelectDirectX() override { calls.emplace_back("SelectDirectX"); }
    void RotateOutputChannels() override { calls.emplace_back("RotateOutputChannels"); }
    void ShowMidiDialog() override { calls.emplace_back("ShowMidiDialog"); }
    void ShowJoystickDialog() override { calls.emplace_back("ShowJoystickDialog"); }
    void ToggleJoystick() override { calls.emplace_back("ToggleJoystick"); }
    void ToggleForceFeedback() override { calls.emplace_back("ToggleForceFeedback"); }
    void ScaleSetup() override { calls.emplace_back("ScaleSetup"); }
    void ScaleReset() override { calls.emplace_back("ScaleReset"); }
    void Scale3dB() override { calls.emplace_back("Scale3dB"); }
    void ToggleCloudAnimation() override { calls.emplace_back("ToggleCloudAnimation"); }
    void ToggleStructureAnimation() override { calls.emplace_back("ToggleStructureAnimation"); }
    void ShowHelp() override { calls.emplace_back("ShowHelp"); }
    void ShowAbout() override { calls.emplace_back("ShowAbout"); }
    void OpenUsersPage() override { calls.emplace_back("OpenUsersPage"); }
};

} // namespace nd::test
