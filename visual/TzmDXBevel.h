// TzmDXBevel: a plain sunken or raised frame on the view background, to group views.
// Thread: GUI.
#pragma once

#include "visual/TzmDXVisual.h"

namespace nd {

enum class TBevelStyle { bsLowered, bsRaised };

// The frame's edge colours: the shadow and the lit side (0x00BBGGRR).
inline constexpr TColor kBevelShadow = 0x808080;
inline constexpr TColor kBevelHighlight = clWhite;
inline constexpr int kBevelDefaultSize = 100;

class TzmDXBevel : public TzmDXVisual {
public:
    explicit TzmDXBevel(Component* owner = nullptr, QWidget* parent = nullptr);

    TBevelStyle zmDXStyle() const { return style_; }
    void SetzmDXStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

} // namespace nd
