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
    // The limiter's curve shapes of app/LimiterCurve.h.
    void ScaleReset() override;
    void Scale3dB() override;

protected:
    TfAction& Form() const { return form_; }

private:
    TfAction& form_;
};

} // namespace nd
