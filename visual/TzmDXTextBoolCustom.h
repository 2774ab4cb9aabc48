// TzmDXTextBoolCustom: a status text shown lit (zmDXColor1) or dark (zmDXColor1Back).
// Thread: GUI.
#pragma once

#include "visual/TzmDXTextValue.h"

namespace nd {

class TzmDXTextBoolCustom : public TzmDXTextValue {
public:
    explicit TzmDXTextBoolCustom(Component* owner = nullptr, QWidget* parent = nullptr);

    // Whether the text shows lit now.
    bool ShownLit() const { return shownLit_; }
    // Shows the text lit or dark; repaints only when that differs from what shows.
    void ShowState(bool lit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Dark until a state is shown: an event text must not light before any event.
    bool shownLit_ = false;
};

} // namespace nd
