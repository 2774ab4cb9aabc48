// The error dialog: the error's text in a read-only memo beside a large red "!", one button
// "Ok". Its caption is the error's title. Centred on the screen.
// Thread: GUI.
#pragma once

#include "app/window/DialogLook.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace nd {

class TfzmWError final : public CentredDialog {
public:
    TfzmWError(const std::string& text, const std::string& title, QWidget* parent = nullptr);

    QPlainTextEdit& mText() const { return *text_; }
    QPushButton& bOk() const { return *ok_; }

private:
    QPlainTextEdit* text_;
    QPushButton* ok_;
};

} // namespace nd
