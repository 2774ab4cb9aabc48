// MainWindowTarget: what the main window's commands ask of the window itself - closing it, its
// options, MIDI and device set-up dialogs, help and about box - on top of what the form layers
// perform (FormCommandTarget). The commands whose dialogs or windows are not built yet do nothing
// here, and DisableUnbuiltCommands turns their actions off so no one can choose them. Thread: GUI.
#pragma once

#include "app/FormCommandTarget.h"

namespace nd {

class MainCommands;
class TfMain;

class MainWindowTarget : public FormCommandTarget {
public:
    // form must outlive the target.
    explicit MainWindowTarget(TfMain& form);

    void CloseWindow() override;
    void ShowMidiDialog() override;
    void SelectDevice() override;
    void SelectASIO() override;
    void SelectDirectX() override;
    void ShowOptions(OptionsPage page) override;
    void ShowHelp() override;
    void ShowAbout() override;
    void OpenUsersPage() override;

    // Not built yet: their actions are disabled.
    void PrintSetup() override { }
    void PrintWindow() override { }
    void ShowJoystickDialog() override { }
    void ToggleJoystick() override { }
    void ToggleForceFeedback() override { }
    void ScaleSetup() override { }
    void ToggleCloudAnimation() override { }
    void ToggleStructureAnimation() override { }

private:
    TfMain& main_;
};

// Turns off the actions of the commands MainWindowTarget cannot perform yet.
void DisableUnbuiltCommands(MainCommands& commands);

} // namespace nd
