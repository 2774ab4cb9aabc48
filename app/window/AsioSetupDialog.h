// AsioSetupDialog: the JACK set-up dialog: the server, the rate, the first input and output
// channel, "Options..." and "Info...", and the buttons that store the settings and start or stop
// the device. AsioInfoDialog: the info window of one server. What they compute lives in
// AsioSetupDialogLogic.
// Thread: GUI.
#pragma once

#include "app/AsioSetupDialogLogic.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace nd {

class TzmDXASIO;
struct TAsioDriverInfo;

class AsioSetupDialog : public QDialog {
public:
    // The device must outlive the dialog.
    explicit AsioSetupDialog(TzmDXASIO& device, QWidget* parent = nullptr);

    // Without the JACK library says so and answers false; otherwise shows the dialog modally and
    // answers whether it closed with OK (the settings are then stored).
    bool Execute();

private:
    AsioSetupSettings Settings() const;
    void FillRates(int rate);
    void UpdateEnabling();
    void ShowInfo();

    TzmDXASIO& device_;
    AsioSetupDialogLogic logic_;
    QComboBox* cbDriver_ = nullptr;
    QComboBox* cbMode_ = nullptr;
    QSpinBox* seInputOffset_ = nullptr;
    QSpinBox* seOutputOffset_ = nullptr;
    QPushButton* bOptions_ = nullptr;
    QPushButton* bInfo_ = nullptr;
    QPushButton* bStart_ = nullptr;
    QPushButton* bStop_ = nullptr;
};

class AsioInfoDialog : public QDialog {
public:
    explicit AsioInfoDialog(const TAsioDriverInfo& info, QWidget* parent = nullptr);
    bool Execute() { return exec() == QDialog::Accepted; }
};

} // namespace nd
