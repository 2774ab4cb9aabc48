/*
 * Paints a one-line status. The whole rectangle is filled with the background first. Then any text
 * is drawn centred in the inner rectangle, in the state's colour and with an unsmoothed copy of
 * the font.
 */
#include "visual/StatusTextPainting.h"

#include "visual/QtColor.h"

#include <QPainter>

namespace nd {

QFont SolidFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void PaintStatusText(QPainter& painter, const QRect& whole, const QRect& inner, TColor background,
    const QFont& font, const std::string& text, TColor colour)
{
    painter.fillRect(whole, ToQColor(background));
    // The background is filled even when there is no text or no inner area to draw in.
    if (text.empty() || inner.isEmpty())
        return;
    painter.setFont(SolidFont(font));
    painter.setPen(ToQColor(colour));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
}

} // namespace nd
