/*
 * Paints the view's content off screen. paintEvent fills the whole widget with the background. If
 * the border leaves an inside, it renders PaintContent, or the message text when one is set, into
 * an image the size of the inner area and copies that image inside the border. Redraw clears the
 * message, so the next paint shows content again.
 */
#include "visual/TzmDXVisualBuffered.h"

#include "visual/QtColor.h"

#include <QImage>
#include <QPainter>

namespace nd {

TzmDXVisualBuffered::TzmDXVisualBuffered(Component* owner, QWidget* parent)
    : TzmDXVisual(owner, parent)
{
}

void TzmDXVisualBuffered::Redraw()
{
    ClearMessageText();
    update();
}

void TzmDXVisualBuffered::PaintContent(QPainter& painter)
{
    if (OnzmDXPaintBuffered)
        OnzmDXPaintBuffered(painter);
}

bool TzmDXVisualBuffered::HasInner() const
{
    // With a border of 10, the view must be wider and taller than 20 pixels; at exactly 20 only
    // the background is painted.
    return 2 * zmDXBoarder() < width() && 2 * zmDXBoarder() < height();
}

void TzmDXVisualBuffered::paintEvent(QPaintEvent*)
{
    // A paint started from within PaintContent returns at once; the guard's destructor lowers the
    // flag however the paint ends.
    if (painting_)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Guard() { flag = false; }
    } guard(painting_);
    QPainter screen(this);
    const QColor background = ToQColor(zmDXBackGroundColor());
    screen.fillRect(rect(), background);
    if (HasInner()) {
        const QRect inner = InnerRect();
        // The buffer has the screen's pixel density, so lines and text stay sharp on HiDPI.
        const qreal ratio = devicePixelRatioF();
        // An inner area of 100×50 at ratio 2 gives a 200×100 pixel image that still draws as
        // 100×50.
        QImage buffer(inner.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        buffer.setDevicePixelRatio(ratio);
        buffer.fill(background);
        {
            QPainter painter(&buffer);
            painter.setFont(zmDXFont());
            if (MessageText().empty())
                PaintContent(painter);
            else
                PaintMessageText(painter, QRect(QPoint(0, 0), inner.size()));
        }
        screen.drawImage(inner.topLeft(), buffer);
    }
}

} // namespace nd
