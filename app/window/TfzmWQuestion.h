// The question dialog: the question beside a large "?", answered with Yes, No or Cancel (the
// dialog's result is kAnswerYes, kAnswerNo or kAnswerCancel; Escape and closing the window
// cancel). Centred on the screen.
// Thread: GUI.
#pragma once

#include "app/window/DialogLook.h"

#include <string>

class QLabel;
class QPushButton;

namespace nd {

class TfzmWQuestion final : public CentredDialog {
public:
    TfzmWQuestion(const std::string& text, const std::string& title, QWidget* parent = nullptr);

    QLabel& lText() const { return *text_; }
    QPushButton& bYes() const { return *yes_; }
    QPushButton& bNo() const { return *no_; }
    QPushButton& bCancel() const { return *cancel_; }

    void reject() override;

private:
    QLabel* text_;
    QPushButton* yes_;
    QPushButton* no_;
    QPushButton* cancel_;
};

} // namespace nd
