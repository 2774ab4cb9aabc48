// TzmDXText: a fixed label in the style of the status texts.
// Thread: GUI.
#pragma once

#include "visual/TzmDXVisual.h"

namespace nd {

class TzmDXText : public TzmDXVisual {
public:
    explicit TzmDXText(Component* owner = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nd
