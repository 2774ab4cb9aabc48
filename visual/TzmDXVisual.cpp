/*
 * Gives the painted views their shared base: setters that store a value and ask for a repaint,
 * redraws paced by the GUI tick, a label helper and a message overlay. MessageReceive turns the
 * refresh message into an atomic pending flag. It turns the tick into RefreshView, when a refresh
 * is pending, followed by TimerStep, and each of these has its own gate. paintEvent here only
 * fills the background and draws any message text.
 */
#include "visual/TzmDXVisual.h"

#include "visual/ControlFont.h"
#include "visual/QtColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace nd {

TzmDXVisual::TzmDXVisual(Component* owner, QWidget* parent)
    : TzmDXGraphicControl(owner, parent)
    , font_(ControlFont(kVisualFontPointSize))
{
    // Every pixel is painted from state; Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TzmDXVisual::SetzmDXBackGroundColor(TColor color) { StoreColor(backGroundColor_, color); }

void TzmDXVisual::SetzmDXBoarder(std::int32_t width)
{
    // The width is clamped before the comparison, so -3 on a border of 0 counts as no change and
    // returns early.
    width = std::max(width, 0);
    if (width == border_)
        return;
    border_ = width;
    BorderChanged();
    update();
}

void TzmDXVisual::SetzmDXColor1(TColor color) { StoreColor(color1_, color); }

void TzmDXVisual::SetzmDXColor2(TColor color) { StoreColor(color2_, color); }

void TzmDXVisual::SetzmDXColor1Back(TColor color) { StoreColor(color1Back_, color); }

void TzmDXVisual::SetzmDXColor2Back(TColor color) { StoreColor(color2Back_, color); }

void TzmDXVisual::StoreColor(TColor& field, TColor color)
{
    // Every colour setter repaints, even when the colour is unchanged.
    field = color;
    update();
}

void TzmDXVisual::SetzmDXFont(const QFont& font)
{
    font_ = font;
    update();
}

void TzmDXVisual::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXGraphicControl::MessageReceive(sender, msg);
    // The inherited handler runs first and may begin tearing the control down, and in that case
    // nothing after it touches the view.
    if (IsDestroying())
        return;
    if (msg.Name == kTimerTickMessage) {
        // A pending refresh is done even when the tick's own work is not allowed, so a view
        // that does not follow the timer still shows what it was told to refresh.
        if (RefreshPending())
            RefreshView();
        if (UpdateAllowed())
            TimerStep();
    } else if (msg.Name == messageRefresh_) {
        // The release store pairs with the acquire load in RefreshPending, so a flag set on
        // another thread is seen by the tick on the GUI thread.
        refreshPending_.store(true, std::memory_order_release);
    }
}

void TzmDXVisual::RefreshView()
{
    // While the view is loading or hidden the redraw is skipped, but the flag is still cleared, so
    // the request is dropped and later ticks do not retry it.
    if (!IsLoading() && IsOnVisibleForm())
        Redraw();
    refreshPending_.store(false, std::memory_order_release);
}

void TzmDXVisual::DrawLabel(QPainter& painter, int x, bool centred, const QString& text, int y)
{
    const QFontMetrics metrics(painter.font());
    if (centred) {
        // Centring moves the top-left corner back by half the text's advance and half the line
        // height. For example, a label 40 pixels wide centred on x 100 starts at x 80.
        x -= metrics.horizontalAdvance(text) / 2;
        y -= metrics.height() / 2;
    }
    // The painter's background mode is saved and restored, so the caller's mode survives while
    // transparent mode keeps drawText from filling behind the glyphs.
    const Qt::BGMode mode = painter.backgroundMode();
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText places text by its baseline, so the ascent is added to turn y into the top of the
    // text.
    painter.drawText(x, y + metrics.ascent(), text);
    painter.setBackgroundMode(mode);
}

void TzmDXVisual::ShowMessageText(const std::string& text)
{
    messageText_ = text;
    update();
}

QRect TzmDXVisual::InnerRect() const
{
    // With the default border of 2 on a widget 100 wide, the inner rectangle runs from x 2 to x
    // 97.
    return rect().adjusted(border_, border_, -border_, -border_);
}

void TzmDXVisual::PaintMessageText(QPainter& painter, const QRect& inner) const
{
    if (messageText_.empty())
        return;
    // The inner area is cleared to the background first, so the message appears alone over any
    // content.
    painter.fillRect(inner, ToQColor(backGroundColor_));
    painter.setPen(ToQColor(color1_));
    painter.setFont(font_);
    painter.drawText(
        inner, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(messageText_));
}

void TzmDXVisual::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(backGroundColor_));
    PaintMessageText(painter, InnerRect());
}

} // namespace nd
