/*
 * Paints a one-pixel frame over the visual's own paint, with the lit and shaded edges swapped
 * between the lowered and raised styles; changing the style schedules a repaint.
 */
#include "visual/TzmDXBevel.h"

#include "visual/QtColor.h"

#include <QPainter>

namespace nd {

TzmDXBevel::TzmDXBevel(Component* owner, QWidget* parent)
    : TzmDXVisual(owner, parent)
{
    resize(kBevelDefaultSize, kBevelDefaultSize);
}

void TzmDXBevel::SetzmDXStyle(TBevelStyle style)
{
    style_ = style;
    update();
}

void TzmDXBevel::paintEvent(QPaintEvent* event)
{
    // The base paints first so the frame lands on top of it.
    TzmDXVisual::paintEvent(event);
    QPainter painter(this);
    const bool lowered = style_ == TBevelStyle::bsLowered;
    // Light from the top left: a sunken frame is dark there, a raised one lit.
    const QColor topLeft = ToQColor(lowered ? kBevelShadow : kBevelHighlight);
    const QColor bottomRight = ToQColor(lowered ? kBevelHighlight : kBevelShadow);
    // The last pixel column and row, so the right and bottom edges fall inside the widget.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(bottomRight);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}

} // namespace nd
