// MainCommandTarget: what the main window's commands (menus, menu bar buttons, panel buttons and
// keyboard shortcuts) ask of the program. The window owns an object that forwards each operation
// to the form; the commands themselves know nothing but this interface.
// Thread: GUI.
#pragma once

#include <string>

namespace nd {

// The page the options dialog opens on.
enum class OptionsPage {
    LastUsed, // the page the user looked at last
    PluginBridge, // "VST(i)"
    Uninstall, // the last page
};

class MainCommandTarget {
public:
    virtual ~MainCommandTarget() = default;

    // A numbered program action (app/ActionTable.h) with its value.
    virtual void ExecuteAction(int action, double value) = 0;

    // Sheets.
    virtual void LoadBuiltInSheet(const std::string& name) = 0;
    virtual void OpenSheet() = 0;
    virtual void SaveSheet() = 0;
    virtual void SaveSheetAs() = 0;
    virtual void PrintSetup() = 0;
    // Prints the window's image.
    virtual void PrintWindow() = 0;
    // Closes the window as the user would: the question to save a modified sheet comes first.
    virtual void CloseWindow() = 0;

    // Settings and set-up dialogs.
    virtual void ToggleNewbieMode() = 0;
    virtual void ShowOptions(OptionsPage page) = 0;
    virtual void SelectDevice() = 0;
    virtual void SelectASIO() = 0;
    virtual void SelectDirectX() = 0;
    // Every output moves one channel down: SetChannelOffset(offset - 1).
    virtual void RotateOutputChannels() = 0;
    virtual void ShowMidiDialog() = 0;
    virtual void ShowJoystickDialog() = 0;
    virtual void ToggleJoystick() = 0;
    virtual void ToggleForceFeedback() = 0;

    // The dynamics stage's curve (the Scale node): its editor, back to the straight line, and the
    // straight line with its second point at -3 dB in and out.
    virtual void ScaleSetup() = 0;
    virtual void ScaleReset() = 0;
    virtual void Scale3dB() = 0;

    // Tool windows' animation.
    virtual void ToggleCloudAnimation() = 0;
    virtual void ToggleStructureAnimation() = 0;

    // Help.
    virtual void ShowHelp() = 0;
    // 0 English, 1 German, 2 the user's language file.
    virtual void SetLanguage(int language) = 0;
    virtual void ShowAbout() = 0;
    virtual void OpenUsersPage() = 0;
};

} // namespace nd
