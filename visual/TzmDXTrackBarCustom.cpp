/*
 * Implements a slider with a gradient groove, an optional selection band, an optional ripple wheel
 * strip and a gradient thumb. All of them are painted into a back buffer from a TrackBarGeometry
 * built afresh from the current fields. Position changes outside loading go through StorePosition,
 * which clamps to min .. max and resyncs the wheel model unless the wheel made the change.
 * SetRelative maps 0 .. 1 onto the range. Mouse, wheel and wheel-strip input then raise Change and
 * ChangeManual. While loading, the position is stored without callbacks and painting is skipped
 * until Loaded.
 */
#include "visual/TzmDXTrackBarCustom.h"

#include "engine/Numbers.h"
#include "engine/TzmDXComponent.h"
#include "visual/MulDiv.h"
#include "visual/TrackBarPainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace nd {
namespace track_bar_custom {

    constexpr std::int32_t kLowestMin = -2147483647;
    constexpr std::int32_t kHighestMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kDefaultWidth = 36;
    constexpr int kDefaultHeight = 150;
    constexpr int kWheelNotch = 120; // eighths of a degree per mouse-wheel notch

} // namespace track_bar_custom

TzmDXTrackBarCustom::TzmDXTrackBarCustom(Component* owner, QWidget* parent)
    : QWidget(parent)
    , Component(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button steps the slider; no context menu may follow its release.
    setContextMenuPolicy(Qt::PreventContextMenu);
    resize(track_bar_custom::kDefaultWidth, track_bar_custom::kDefaultHeight);
    wheelModel_.SetFakt(1.0);
    wheelModel_.SetDamp(0.0);
}

void TzmDXTrackBarCustom::SetzmDXOrientation(TzmDXTrackBarOrientation orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // Swapping width and height turns the default 36 x 150 upright slider into a 150 x 36 lying
    // one. While loading, the stored size is kept.
    if (!IsLoading())
        resize(height(), width());
    // Geometry, which gives the wheel's strip length, is built with the orientation, so the wheel
    // model is resynced.
    ResyncWheel();
    update();
}

void TzmDXTrackBarCustom::SetColour(TColor& field, TColor c)
{
    field = c;
    update();
}

void TzmDXTrackBarCustom::SetzmDXLineWidth(int w)
{
    lineWidth_ = std::clamp(w, 1, 100);
    update();
}

void TzmDXTrackBarCustom::SetzmDXThumblength(int l)
{
    thumbLength_ = std::clamp(l, 2, 100);
    // Geometry is built with the thumb length, so the strip length the wheel model uses is taken
    // again.
    ResyncWheel();
    update();
}

void TzmDXTrackBarCustom::SetzmDXThumbwidth(int w)
{
    thumbWidth_ = std::clamp(w, 2, 100);
    update();
}

void TzmDXTrackBarCustom::SetzmDXBevelOn(bool on)
{
    bevelOn_ = on;
    ResyncWheel();
    update();
}

// The bound being set gives way to the other one, so the range never turns over. In 64 bits:
// max - 1 and min + 1 must not wrap at the ends of the Integer range.
void TzmDXTrackBarCustom::SetzmDXMin(std::int32_t min)
{
    // The new minimum stays below the current maximum: with max 10, setting min 20 gives min 9.
    min_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(min, track_bar_custom::kLowestMin, std::int64_t(max_) - 1));
    ClampRange();
}

void TzmDXTrackBarCustom::SetzmDXMax(std::int32_t max)
{
    max_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(max, std::int64_t(min_) + 1, track_bar_custom::kHighestMax));
    ClampRange();
}

void TzmDXTrackBarCustom::SetSelection(std::int32_t start, std::int32_t end)
{
    selStart_ = start;
    selEnd_ = end;
    // The ends are pulled inside min .. max and the position is reapplied, which raises Change
    // when not loading.
    ClampRange();
}

void TzmDXTrackBarCustom::StoreSelection(std::int32_t start, std::int32_t end)
{
    // Unlike SetSelection, this clamps and repaints without touching the position or raising
    // Change.
    selStart_ = std::clamp(start, min_, max_);
    selEnd_ = std::clamp(end, min_, max_);
    update();
}

void TzmDXTrackBarCustom::ClampRange()
{
    selStart_ = std::clamp(selStart_, min_, max_);
    selEnd_ = std::clamp(selEnd_, min_, max_);
    // Reapplying the position clamps it into a range that may have shrunk. Outside loading this
    // raises Change even when the position stays the same.
    SetzmDXPosition(position_);
}

void TzmDXTrackBarCustom::SetzmDXPosition(std::int32_t position)
{
    if (IsLoading()) {
        // While loading, the position is clamped to the bounds set so far, and no Change is
        // raised.
        position_ = std::clamp(position, min_, max_);
        ResyncWheel();
        return;
    }
    StorePosition(position);
    Change();
    update();
}

void TzmDXTrackBarCustom::ResetSelection()
{
    // Collapses the band onto its end, which hides it, because SelectionBandShown needs two
    // different ends.
    selStart_ = selEnd_;
    update();
}

void TzmDXTrackBarCustom::SetzmDXWheel(bool on)
{
    wheel_ = on;
    ResyncWheel();
    update();
}

void TzmDXTrackBarCustom::SetzmDXWheelWidth(int w)
{
    wheelWidth_ = std::max(1, w);
    update();
}

void TzmDXTrackBarCustom::SetzmDXWheelRipple(int r)
{
    wheelRipple_ = std::max(4, r);
    update();
}

void TzmDXTrackBarCustom::SetzmDXWheelFakt(double fakt)
{
    wheelModel_.SetFakt(fakt);
    ResyncWheel();
}

void TzmDXTrackBarCustom::WheelStep(double x)
{
    // Each step moves the wheel offset by x, and through SetWheelOffset it moves the position too.
    SetWheelOffset(wheelModel_.Offset() + x);
    update();
}

void TzmDXTrackBarCustom::ScaleBy(int m, int d)
{
    // Each value goes through its setter, so the clamps and the resync apply to the scaled values:
    // m 3 and d 2 turn a thumb length of 20 into 30.
    SetzmDXThumblength(MulDiv(thumbLength_, m, d));
    SetzmDXThumbwidth(MulDiv(thumbWidth_, m, d));
    SetzmDXWheelRipple(MulDiv(wheelRipple_, m, d));
    SetzmDXWheelWidth(MulDiv(wheelWidth_, m, d));
}

void TzmDXTrackBarCustom::Loaded()
{
    // Position and geometry were stored silently while loading, so the wheel is resynced and the
    // widget is repainted once now.
    Component::Loaded();
    ResyncWheel();
    update();
}

TrackBarGeometry TzmDXTrackBarCustom::Geometry() const
{
    TrackBarShape shape;
    shape.width = width();
    shape.height = height();
    shape.orientation = orientation_;
    shape.bevel = bevelOn_;
    shape.wheel = wheel_;
    shape.lineWidth = lineWidth_;
    shape.thumbLength = thumbLength_;
    shape.thumbWidth = thumbWidth_;
    shape.wheelWidth = wheelWidth_;
    shape.min = min_;
    shape.max = max_;
    return TrackBarGeometry(shape);
}

void TzmDXTrackBarCustom::Change()
{
    if (OnzmDXChange)
        OnzmDXChange();
}

void TzmDXTrackBarCustom::ChangeManual()
{
    if (OnzmDXChangeManual)
        OnzmDXChangeManual();
}

void TzmDXTrackBarCustom::StorePosition(std::int32_t position)
{
    position_ = std::clamp(position, min_, max_);
    // When the wheel moved the position, its own offset is the source. Resyncing it from the
    // rounded position would pull it back.
    if (!setByWheel_)
        ResyncWheel();
}

void TzmDXTrackBarCustom::SetRelative(double relative)
{
    // With min 0, max 100 and a relative of 0.374, the value is 37.4, which rounds to 37.
    StorePosition(RoundToInt((static_cast<double>(max_) - min_) * relative + min_));
    Change();
    ChangeManual();
}

double TzmDXTrackBarCustom::GetRelative() const
{
    // Computed in double, so a range near the full int32 span does not overflow. The min and max
    // setters keep the divisor at 1 or more.
    return (static_cast<double>(position_) - min_) / (static_cast<double>(max_) - min_);
}

void TzmDXTrackBarCustom::ResyncWheel()
{
    wheelModel_.Resync(GetRelative(), Geometry().StripLength());
}

void TzmDXTrackBarCustom::SetWheelOffset(double x)
{
    const double relative = wheelModel_.SetOffset(x, Geometry().StripLength());
    // setByWheel_ is raised only around SetRelative, so StorePosition skips the resync for this
    // one change.
    setByWheel_ = true;
    SetRelative(relative);
    setByWheel_ = false;
}

void TzmDXTrackBarCustom::WheelTick()
{
    if (!wheel_)
        return;
    // The model is told whether any drag is under way. No value back means the slider does not
    // move this tick.
    const auto relative = wheelModel_.Tick(drag_ != Drag::None, Geometry().StripLength());
    if (!relative)
        return;
    setByWheel_ = true;
    SetRelative(*relative);
    setByWheel_ = false;
    update();
}

// The band is hidden on a disabled slider or when both ends are equal.
bool TzmDXTrackBarCustom::SelectionBandShown() const { return selStart_ != selEnd_ && isEnabled(); }

std::int32_t TzmDXTrackBarCustom::ClampedPositionOf(const TrackBarGeometry& g, int along) const
{
    // PositionOfPixel is clamped in 64 bits before narrowing, so a pixel beyond the groove's ends
    // gives min or max.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(g.PositionOfPixel(along), min_, max_));
}

void TzmDXTrackBarCustom::paintEvent(QPaintEvent*)
{
    // Painting waits for Loaded, which repaints once.
    if (IsLoading())
        return;
    QImage buffer = NewBackBuffer(*this);
    {
        QPainter p(&buffer);
        QRect client = rect();
        if (bevelOn_) {
            Frame3D(p, client, kTrackBarGray, clWhite);
            // The bevel takes a one-pixel ring, so the background fills inside it.
            client.adjust(1, 1, -1, -1);
        }
        p.fillRect(client, palette().color(QPalette::Window));
        const TrackBarGeometry g = Geometry();
        PaintGroove(p, g);
        if (SelectionBandShown())
            FillTrackRect(p, g.SelectionBand(selStart_, selEnd_), colorSelection_);
        if (wheel_)
            PaintWheel(p, g);
        PaintThumb(p, g);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void TzmDXTrackBarCustom::PaintGroove(QPainter& p, const TrackBarGeometry& g) const
{
    const bool plain = !isEnabled();
    const TColor start = colorLineStart_;
    // A disabled groove is one flat colour.
    const TColor centre = plain ? colorLineStart_ : colorLineCenter_;
    const TColor end = plain ? colorLineStart_ : colorLineEnd_;
    const TrackRect groove = g.Groove();
    const int length = g.IsVertical() ? groove.bottom - groove.top : groove.right - groove.left;
    const int half = length / 2;
    for (int fromMax = 0; fromMax < length; ++fromMax) {
        // Two gradients meet at the middle. With a length of 100, steps 0 .. 49 run from start to
        // centre and steps 50 .. 99 from centre to end, counted from the maximum end.
        const TColor c = fromMax < half ? GradientColor(start, centre, fromMax, half)
                                        : GradientColor(centre, end, fromMax - half, length - half);
        // The maximum end is the top of an upright groove and the right of a lying one.
        DrawAcross(p, groove, g.IsVertical() ? fromMax : length - 1 - fromMax, g.IsVertical(), c);
    }
    Frame3D(p, ToQRect(groove), kTrackBarDarkGray, kTrackBarGray);
}

void TzmDXTrackBarCustom::PaintWheel(QPainter& p, const TrackBarGeometry& g) const
{
    const TrackRect strip = g.WheelStrip();
    const std::vector<int> levels
        = RibLevels(g.StripLength(), wheelRipple_, wheelModel_.Offset(), !g.IsVertical());
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        DrawAcross(p, strip, i, g.IsVertical(),
            RibColor(
                colorWheel1_, colorWheel2_, levels[static_cast<std::size_t>(i)], wheelRipple_));
    Frame3D(p, ToQRect(strip), kTrackBarGray, clWhite);
}

void TzmDXTrackBarCustom::PaintThumb(QPainter& p, const TrackBarGeometry& g) const
{
    const QRect thumb = ToQRect(g.Thumb(position_));
    // The thumb starts in the tracking colour while it is being dragged.
    const TColor start = drag_ == Drag::Thumb ? colorTrack_ : colorStart_;
    for (int i = 0; i < thumb.height(); ++i)
        p.fillRect(thumb.left(), thumb.top() + i, thumb.width(), 1,
            ToQColor(GradientColor(start, colorEnd_, i, thumb.height())));
    Frame3D(p, thumb, clWhite, clBlack);
}

void TzmDXTrackBarCustom::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TrackBarGeometry g = Geometry();
    const int along = g.Along(at.x(), at.y());
    event->accept();
    // Any button but the left one grabs the thumb wherever it is pressed, without moving it. While
    // the right button is held, mouseMoveEvent then steps one unit toward the pointer.
    if (event->button() != Qt::LeftButton) {
        drag_ = Drag::Thumb;
        // The offset keeps the grab point fixed against the thumb. With the thumb at pixel 40 and
        // a press at 45, the offset is -5, and moving to 60 puts the thumb at pixel 55.
        grabOffset_ = g.PixelOfPosition(position_) - along;
        update();
        return;
    }
    if (g.Thumb(position_).Contains(at.x(), at.y())) {
        drag_ = Drag::Thumb;
        grabOffset_ = g.PixelOfPosition(position_) - along;
    } else if (wheel_ && g.WheelStrip().Contains(at.x(), at.y())) {
        drag_ = Drag::Wheel;
        wheelDragStart_ = along;
        wheelDragStartOffset_ = wheelModel_.Offset();
    } else if (g.InGrooveColumn(at.x(), at.y())) {
        grabOffset_ = 0;
        StorePosition(ClampedPositionOf(g, along));
        Change();
        ChangeManual();
        drag_ = Drag::Thumb;
    }
    update();
}

void TzmDXTrackBarCustom::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const TrackBarGeometry g = Geometry();
    const int along = g.Along(at.x(), at.y());
    if (drag_ == Drag::Thumb) {
        // The right button moves one unit per mouse move toward the pointer, whatever the
        // distance: at position 10 with the pointer over 50, the position becomes 11.
        if (event->buttons() & Qt::RightButton) {
            const std::int32_t target = ClampedPositionOf(g, along);
            const int step = target > position_ ? 1 : (target < position_ ? -1 : 0);
            SetzmDXPosition(position_ + step);
            ChangeManual();
        } else {
            StorePosition(ClampedPositionOf(g, along + grabOffset_));
            Change();
            ChangeManual();
        }
    } else if (drag_ == Drag::Wheel) {
        // Up turns an upright wheel up; right turns a lying one up.
        const int moved = g.IsVertical() ? wheelDragStart_ - along : along - wheelDragStart_;
        // The offset is taken from the drag's start each time, so moves do not add up rounding.
        SetWheelOffset(wheelDragStartOffset_ + moved);
    }
    update();
}

void TzmDXTrackBarCustom::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release is the slider's, the right one included (no context menu follows it).
    event->accept();
    drag_ = Drag::None;
    update();
}

void TzmDXTrackBarCustom::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // A horizontal delta is used only when there is no vertical one. The rest carries over, so
    // three deltas of 50 give one notch at 150 and keep 30.
    wheelAngleRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = wheelAngleRest_ / track_bar_custom::kWheelNotch;
    wheelAngleRest_ -= notches * track_bar_custom::kWheelNotch;
    if (notches != 0)
        WheelStep(notches);
    event->accept();
}

void TzmDXTrackBarCustom::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The groove colours and the selection band depend on isEnabled.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TzmDXTrackBarCustom::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The strip length follows the size, so the wheel model is resynced.
    ResyncWheel();
}

std::string TzmDXTrackBarSimpleCustom::zmDXAbout() const { return kLibraryBanner; }

} // namespace nd
