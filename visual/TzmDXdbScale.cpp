/*
 * Paints the dB labels of a level scale. DbScaleLabels supplies the labels for the current rows,
 * warning level, step and font height. Each label is centred on its row in the normal or warning
 * colour.
 */
#include "visual/TzmDXdbScale.h"

#include "visual/DbScaleLabels.h"
#include "visual/QtColor.h"
#include "visual/StatusTextPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nd {

TzmDXdbScale::TzmDXdbScale(Component* owner, QWidget* parent)
    : TzmDXdbVisual(owner, parent)
{
}

void TzmDXdbScale::SetzmDXCountdb(TDXdb stepDb)
{
    if (!std::isfinite(stepDb))
        return;
    // A step of 0.5 becomes 1; the control then repaints through RangeChanged.
    stepDb_ = std::max(stepDb, 1.0);
    RangeChanged();
}

void TzmDXdbScale::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(zmDXBackGroundColor()));
    painter.setFont(SolidFont(zmDXFont()));
    const QFontMetrics metrics(painter.font());
    for (const DbScaleLabel& label :
        DbScaleLabels(Rows(), zmDXdbWarning(), stepDb_, metrics.height())) {
        const QString text = QString::fromStdString(label.text);
        painter.setPen(ToQColor(label.warning ? zmDXColor2() : zmDXColor1()));
        const int x = width() / 2 - metrics.horizontalAdvance(text) / 2;
        // A label centred at y 60 with a 14-pixel font gets top 53, and the text's baseline sits
        // at top plus ascent.
        const int top = label.centreY - metrics.height() / 2;
        painter.drawText(x, top + metrics.ascent(), text);
    }
}

} // namespace nd
