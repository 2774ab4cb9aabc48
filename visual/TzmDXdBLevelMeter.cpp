/*
 * Drives the segmented meter from the level control's values, turning the peak, hold and trigger
 * levels into rows for the row state. That state reports the rows whose colour changed, and each
 * of those rows is painted as a one-pixel line into a back buffer. The matching widget strips are
 * then invalidated, so paintEvent copies only those strips. A range change or resize forgets what
 * was drawn and drops the buffer, so the next paint rebuilds every row.
 */
#include "visual/TzmDXdBLevelMeter.h"

#include "visual/QtColor.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace nd {

TzmDXdBLevelMeter::TzmDXdBLevelMeter(Component* owner, QWidget* parent)
    : TzmDXdbLevel(owner, parent)
{
    // The row state starts with the base's show flags, so the marks appear as configured from the
    // first tick.
    rows_.SetHoldShow(zmDXHoldLevelShow());
    rows_.SetTriggerShow(zmDXTriggerLevelShow());
}

void TzmDXdBLevelMeter::SetzmDXDecay(std::int32_t rows) { decay_ = std::max(rows, 0); }

void TzmDXdBLevelMeter::TimerStep()
{
    TzmDXdbLevel::TimerStep();
    // The base has already queried the levels this tick, so these rows use the newest answers;
    // rows are drawn only when Tick reports a moved mark.
    if (rows_.Tick(RowOfDb(zmDXPeakLeveldB()), RowOfDb(zmDXHoldLeveldB()),
            RowOfDb(zmDXTriggerLeveldb()), decay_))
        DrawRows();
}

void TzmDXdBLevelMeter::LevelChanged()
{
    rows_.SetHoldShow(zmDXHoldLevelShow());
    rows_.SetTriggerShow(zmDXTriggerLevelShow());
    rows_.SetTrigger(RowOfDb(zmDXTriggerLeveldb()));
    rows_.RaisePeak(RowOfDb(zmDXPeakLeveldB()));
    DrawRows();
}

void TzmDXdBLevelMeter::RangeChanged()
{
    rows_.SetPeak(RowOfDb(zmDXPeakLeveldB()));
    rows_.SetTrigger(RowOfDb(zmDXTriggerLeveldb()));
    rows_.ForgetDrawn();
    // A null image makes EnsureBuffer build a fresh one at the next paint.
    buffer_ = QImage();
    update();
}

void TzmDXdBLevelMeter::resizeEvent(QResizeEvent* event)
{
    TzmDXdbLevel::resizeEvent(event);
    RangeChanged();
}

void TzmDXdBLevelMeter::DrawRows()
{
    const DbRows rows = Rows();
    const int border = rows.border;
    for (int a : PaintChangedRows())
        update(border, rows.RowY(a), width() - 2 * border, 1);
}

MeterColours TzmDXdBLevelMeter::Colours() const
{
    return { zmDXColor1(), zmDXColor1Back(), zmDXColor2(), zmDXColor2Back() };
}

void TzmDXdBLevelMeter::EnsureBuffer()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // The buffer is kept only while its pixel size, pixel ratio and background all match. On any
    // change, such as a move to a screen with another ratio, it is rebuilt, cleared to the
    // background and the drawn rows are forgotten, so every row is painted again.
    if (!buffer_.isNull() && buffer_.size() == pixels && buffer_.devicePixelRatio() == ratio
        && bufferBackground_ == zmDXBackGroundColor())
        return;
    buffer_ = QImage(pixels, QImage::Format_RGB32);
    buffer_.setDevicePixelRatio(ratio);
    bufferBackground_ = zmDXBackGroundColor();
    buffer_.fill(ToQColor(bufferBackground_));
    rows_.ForgetDrawn();
}

const std::vector<int>& TzmDXdBLevelMeter::PaintChangedRows()
{
    EnsureBuffer();
    const DbRows rows = Rows();
    const std::vector<int>& changed = rows_.UpdateRows(rows, zmDXdbWarning(), Colours());
    if (changed.empty())
        return changed;
    QPainter painter(&buffer_);
    const int border = rows.border;
    const int lineWidth = width() - 2 * border;
    for (int a : changed)
        painter.fillRect(border, rows.RowY(a), lineWidth, 1, ToQColor(rows_.DrawnColour(a)));
    rowsPainted_ += static_cast<std::int64_t>(changed.size());
    return changed;
}

void TzmDXdBLevelMeter::paintEvent(QPaintEvent* event)
{
    // Colours set since the last tick reach the buffer here; the rows as they stand otherwise.
    PaintChangedRows();
    QPainter painter(this);
    const qreal ratio = buffer_.devicePixelRatio();
    // Only the rows asked for: a tick's few changed rows are a few one-line rectangles.
    for (const QRect& area : event->region())
        painter.drawImage(area, buffer_,
            QRectF(
                area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

} // namespace nd
