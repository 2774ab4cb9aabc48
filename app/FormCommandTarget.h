// FormCommandTarget: the main window's commands that the form layers perform themselves - program
// actions, sheets, beginner mode, language, output channel rotation and the dynamics stage's
// curve. The commands that need the window (its dialogs, printing, closing, help, the tool
// windows' animation) stay for the window to implement.
// Thread: GUI.
#pragma once

#include "app/MainCommandTarget.h"

namespace nd {

class TfAction;

class FormCommandTarget : public MainCommandTarget {
public:
    // form must outlive the target.
    explicit FormCommandTarget(TfAction& form);

    void ExecuteAction(int action, double value) override;
    void LoadBuiltInSheet(const std::string& name) override;
    void OpenSheet() override;
    void SaveSheet() override;
    void SaveSheetAs() override;
    void ToggleNewbieMode() override;
    void SetLanguage(int language) override;
    void RotateOutputChannels() override;
    void ScaleReset() override;
    // The straight curve with its upper point moved to -3 dB in and out: everything above -3 dB
    // comes out at -3 dB.
    void Scale3dB() override;

protected:
    TfAction& Form() const { return form_; }

private:
    TfAction& form_;
};

} // namespace nd
