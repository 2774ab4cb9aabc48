// DXSetupDialog: the sound-card (ALSA) set-up dialog: output and input PCMs per channel pair with
// a mixer button each, the device buffer, the power and the rate, and the buttons that store
// the settings and start or stop the device. What it computes lives in DXSetupDialogLogic.
// Thread: GUI.
#pragma once

#include "app/DXSetupDialogLogic.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace nd {

class TzmDXDSP;

class DXSetupDialog : public QDialog {
public:
    // The device must outlive the dialog.
    explicit DXSetupDialog(TzmDXDSP& device, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it closed with OK (the settings are then stored).
    bool Execute();

private:
    QWidget* MakeDevicePage(bool input);
    QWidget* MakeProcessingPage();
    DXSetupSettings Settings() const;
    void UpdateLatency();
    void UpdateButtons();
    void OpenMixer(bool input, int pair);

    DXSetupDialogLogic logic_;
    std::vector<std::string> outputMixer_;
    std::vector<std::string> inputMixer_;
    std::vector<QComboBox*> outputs_;
    std::vector<QComboBox*> inputs_;
    QComboBox* cbMode_ = nullptr;
    QSlider* tbDeviceBuffer_ = nullptr;
    QSlider* tbPower_ = nullptr;
    QLabel* lLatency_ = nullptr;
    QPushButton* bStart_ = nullptr;
    QPushButton* bStop_ = nullptr;
};

} // namespace nd
