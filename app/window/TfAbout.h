// The about box: the program's picture, name, version and subtitle, and who made it with what.
// Thread: GUI.
#pragma once

#include "app/window/DialogLook.h"

class QLabel;
class QPushButton;

namespace nd {

class TfAbout final : public CentredDialog {
public:
    explicit TfAbout(QWidget* parent = nullptr);

    QLabel& lVersion() const { return *version_; }
    QLabel& lCredits() const { return *credits_; }
    QPushButton& bOk() const { return *ok_; }

private:
    QLabel* version_;
    QLabel* credits_;
    QPushButton* ok_;
};

} // namespace nd
