/*
 * Shows a fixed status-style label, 15 x 15 with "?" by default, painted entirely by
 * PaintStatusText.
 */
#include "visual/TzmDXText.h"

#include "visual/ControlFont.h"
#include "visual/StatusTextPainting.h"

#include <QPainter>

namespace nd {

TzmDXText::TzmDXText(Component* owner, QWidget* parent)
    : TzmDXVisual(owner, parent)
{
    resize(15, 15);
    SetzmDXFont(ControlFont(kStatusTextPointSize));
    SetzmDXText1("?");
}

void TzmDXText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintStatusText(
        painter, rect(), InnerRect(), zmDXBackGroundColor(), zmDXFont(), zmDXText1(), zmDXColor1());
}

} // namespace nd
