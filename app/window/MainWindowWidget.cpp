/*
 * The main window's top-level widget turns Qt's close, wheel and paint events into the form's
 * std::function hooks. It uses one event filter for two jobs: hiding its own widgets' tooltips
 * while hints are off, and reporting hover. The filter is installed on the whole application, so
 * it sees every object's events. WatchSliders adds mouse tracking so that sliders send move
 * events.
 */
#include "app/window/MainWindowWidget.h"

#include "visual/TzmDXTrackBarCustom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace nd {
namespace MainWindowWidgetFile {

    // Odd rows in the window's colour, even rows black.
    const QColor kStripe(51, 51, 66);

} // namespace MainWindowWidgetFile

using namespace MainWindowWidgetFile;

MainWindowWidget::MainWindowWidget()
{
    setObjectName(QStringLiteral("fMain"));
    // paintEvent draws every pixel of the exposed rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hints reach the controls themselves: the application hands them over only while wanted.
    qApp->installEventFilter(this);
}

void MainWindowWidget::WatchSliders()
{
    // Only sliders that exist at the time of the call are covered, so call this after the controls
    // are built.
    for (auto* slider : findChildren<TzmDXTrackBarCustom*>()) {
        slider->setMouseTracking(true);
        slider->installEventFilter(this);
    }
}

void MainWindowWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = event->rect();
    // Stripes follow the widget's own y, so a partial repaint lines up with the rest: row 7 gets
    // kStripe and row 8 black.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        p.setPen(y % 2 != 0 ? kStripe : QColor(Qt::black));
        p.drawLine(area.left(), y, area.right(), y);
    }
}

void MainWindowWidget::closeEvent(QCloseEvent* event)
{
    // A missing query lets the close go ahead; a refusal ignores the event and onClosed is not
    // called.
    if (onCloseQuery && !onCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (onClosed)
        onClosed();
}

void MainWindowWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // The vertical delta is used, and the horizontal one only when the vertical is zero; the event
    // is accepted only when onWheel says it took the turn.
    if (onWheel
        && onWheel(event->globalPosition().toPoint(), delta.y() != 0 ? delta.y() : delta.x()))
        event->accept();
    else
        event->ignore();
}

bool MainWindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !showHints_) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Only tooltips of widgets in this window are swallowed; other windows of the application
        // still show theirs.
        if (widget && widget->window() == this)
            return true;
    }
    // Because the filter sees the whole application, any non-slider object that is entered or
    // moved over calls onHover with a null pointer.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && onHover)
        onHover(dynamic_cast<TzmDXTrackBarCustom*>(watched));
    return QWidget::eventFilter(watched, event);
}

} // namespace nd
