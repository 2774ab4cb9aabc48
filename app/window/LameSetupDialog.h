// LameSetupDialog: the MP3 encoder set-up of the recorder node: the encoder library's version,
// the lowest bitrate, the quality, the variable bitrate with its quality and highest bitrate, and
// "Default". What it computes lives in LameDialogLogic.
// Thread: GUI.
#pragma once

#include "app/LameDialogLogic.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QSlider;

namespace nd {

class TzmDXTransFileOut;

class LameSetupDialog : public QDialog {
public:
    // Asks the encoder library for its version; the node must outlive the dialog.
    explicit LameSetupDialog(TzmDXTransFileOut& node, QWidget* parent = nullptr);

    // Without the encoder library says so and answers false; otherwise shows the dialog modally
    // and answers whether it closed with OK (the settings are then stored into the node).
    bool Execute();

private:
    void ShowSettings(const LameSettings& settings);
    LameSettings Settings() const;
    void UpdateVbrControls();

    TzmDXTransFileOut& node_;
    std::string why_; // before version_, which is made with it
    std::optional<std::string> version_;
    QComboBox* cbBitrate_ = nullptr;
    QComboBox* cbQuality_ = nullptr;
    QCheckBox* cxVBR_ = nullptr;
    QSlider* tbVBRQuality_ = nullptr;
    QComboBox* cbMaxBitrate_ = nullptr;
};

} // namespace nd
