/*
 * Paints a status text in its lit or dark colour and repaints only when the lit state changes.
 * Subclasses decide when to call ShowState.
 */
#include "visual/TzmDXTextBoolCustom.h"

#include "visual/StatusTextPainting.h"

#include <QPainter>

namespace nd {

TzmDXTextBoolCustom::TzmDXTextBoolCustom(Component* owner, QWidget* parent)
    : TzmDXTextValue(owner, parent)
{
}

void TzmDXTextBoolCustom::ShowState(bool lit)
{
    // An unchanged state returns here, so callers may call ShowState on every tick without a
    // repaint each time.
    if (lit == shownLit_)
        return;
    shownLit_ = lit;
    update();
}

void TzmDXTextBoolCustom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintStatusText(painter, rect(), InnerRect(), zmDXBackGroundColor(), zmDXFont(), zmDXText1(),
        shownLit_ ? zmDXColor1() : zmDXColor1Back());
}

} // namespace nd
