/*
 * Implements the X/Y field widget, whose position and thumb centre follow each other in both
 * directions. SetPosition clamps and stores a position and places the thumb there, unless
 * FollowThumb is making the position follow a thumb that a drag or a motion step has already
 * moved. TimerTick steps the motion on each tick, and the mouse events drive DragTo. Setters store
 * the look and request a repaint. Painting adds a cached thumb image onto a cached background in a
 * back buffer, and each cache is rebuilt only when its key changes.
 */
#include "visual/TzmDXTrackFieldCustom.h"

#include "engine/Numbers.h"
#include "visual/ControlFont.h"
#include "visual/QtColor.h"
#include "visual/TrackFieldImages.h"
#include "visual/TzmDXBevel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace nd {

namespace TzmDXTrackFieldCustomImpl {

    constexpr double kThumbTextPointSize = 7.0;

    // A stored value: NaN refused, the rest clamped.
    bool ClampedStore(std::atomic<double>& field, double value, double high)
    {
        // NaN would pass through std::clamp unchanged, because every comparison with it is false,
        // so it is refused first.
        if (std::isnan(value))
            return false;
        value = std::clamp(value, 0.0, high);
        // exchange returns the old value, so the result is true only when the clamped value
        // differs; StoreBowlDepth(1.5) stores 1.0 and a following StoreBowlDepth(2.0) also clamps
        // to 1.0 and returns false.
        return field.exchange(value, std::memory_order_relaxed) != value;
    }

    // Text that stays readable on the field's colour.
    QColor TextColourOn(const QColor& background)
    {
        // lightnessF runs from 0 to 1, so below half the ground counts as dark and gets white
        // text.
        return background.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    }

} // namespace TzmDXTrackFieldCustomImpl

using namespace TzmDXTrackFieldCustomImpl;

TzmDXTrackFieldCustom::TzmDXTrackFieldCustom(Component* owner, QWidget* parent)
    : TzmDXGraphicControl(owner, parent)
{
    // paintEvent blits a full back buffer over the widget, so Qt does not need to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    PlaceThumbAtPosition();
}

TzmDXTrackFieldCustom::~TzmDXTrackFieldCustom() = default;

QSize TzmDXTrackFieldCustom::sizeHint() const { return { 150, 150 }; }

void TzmDXTrackFieldCustom::SetColor(TColor colour)
{
    colour_ = colour;
    update();
}

void TzmDXTrackFieldCustom::SetzmDXColorBackgroundLines(TColor colour)
{
    colourLines_ = colour;
    update();
}

void TzmDXTrackFieldCustom::SetzmDXLineWidth(int width)
{
    // No repaint, since the line width is kept but not drawn.
    lineWidth_ = std::clamp(width, 1, kFieldMaxLineWidth);
}

void TzmDXTrackFieldCustom::SetzmDXThumbwidth(int width)
{
    // A new width reaches the cached thumb through the pixel size in its ThumbKey.
    thumbWidth_ = std::clamp(width, kFieldMinThumbWidth, kFieldMaxThumbWidth);
    update();
}

void TzmDXTrackFieldCustom::SetzmDXBevelOn(bool on)
{
    // The bevel changes the usable rectangle, so the thumb is placed again on the pixel of its
    // position; an unchanged setting returns early and leaves the thumb where it is.
    if (bevelOn_ == on)
        return;
    bevelOn_ = on;
    PlaceThumbAtPosition();
}

void TzmDXTrackFieldCustom::SetzmBitMapThumbOn(const QImage& picture)
{
    thumbOnPicture_ = picture;
    // The generation goes into ThumbKey, so a new picture rebuilds the cached thumb without
    // comparing images.
    ++thumbPictureGeneration_;
    update();
}

void TzmDXTrackFieldCustom::SetzmBitMapThumbOff(const QImage& picture)
{
    thumbOffPicture_ = picture;
    ++thumbPictureGeneration_;
    update();
}

void TzmDXTrackFieldCustom::SetzmBitMapField(const QImage& picture)
{
    fieldPicture_ = picture;
    // The generation goes into BackgroundKey, so a new picture rebuilds the cached background.
    ++fieldPictureGeneration_;
    update();
}

void TzmDXTrackFieldCustom::SetzmDXThumbOn(bool on)
{
    thumbOn_ = on;
    update();
}

bool TzmDXTrackFieldCustom::StoreThumbSpeed(double speed)
{
    return ClampedStore(thumbSpeed_, speed, kFieldMaxThumbSpeed);
}

bool TzmDXTrackFieldCustom::StoreBowlDepth(double depth)
{
    return ClampedStore(bowlDepth_, depth, 1.0);
}

void TzmDXTrackFieldCustom::SetzmDXThumbSpeed(double speed)
{
    // Only a stored change is announced, so setting the same speed again sends nothing.
    if (StoreThumbSpeed(speed))
        ThumbSpeedChanged();
}

void TzmDXTrackFieldCustom::SetzmDXBowlDepth(double depth)
{
    if (!StoreBowlDepth(depth))
        return;
    // The background depends on the bowl depth. Off the GUI thread no repaint is made here, and
    // TimerTick notices the new depth instead.
    RepaintOnGuiThread();
    BowlDepthChanged();
}

void TzmDXTrackFieldCustom::SetzmDXValueTrackMode(bool on)
{
    valueTrackMode_ = on;
    // Turning display-only mode on ends a drag in progress, so mouse moves stop moving the thumb.
    if (on)
        dragging_ = false;
    update();
}

void TzmDXTrackFieldCustom::SetzmDXValueThumbText(const QString& text)
{
    valueThumbText_ = text;
    update();
}

void TzmDXTrackFieldCustom::RepaintOnGuiThread()
{
    // Elsewhere the next tick sees the changed look and repaints.
    if (QThread::currentThread() == thread())
        update();
}

FieldRect TzmDXTrackFieldCustom::UsableRectangle() const
{
    return UsableRect(width(), height(), bevelOn_);
}

void TzmDXTrackFieldCustom::SetPosition(int x, int y)
{
    // Clamping comes before the comparison, so any input that clamps to the stored position
    // returns without Change.
    const FieldPosition p = ClampPosition({ x, y });
    if (p == position_)
        return;
    position_ = p;
    // During FollowThumb the thumb already stands where the mouse or the motion put it, and
    // placing it again would pull it back to its position's pixel.
    if (!followingThumb_)
        PlaceThumbAtPosition();
    update();
    Change();
}

void TzmDXTrackFieldCustom::PlaceThumbAtPosition()
{
    const FieldPixel px = PixelOfPosition(UsableRectangle(), position_);
    motion_.PlaceAt(px.x, px.y);
    update();
}

void TzmDXTrackFieldCustom::FollowThumb()
{
    const FieldPosition p = PositionOfPixel(UsableRectangle(), motion_.tx, motion_.ty);
    // The flag only stops SetPosition from placing the thumb. Overrides of SetPosition still see
    // the change and act on it.
    followingThumb_ = true;
    SetPosition(p.x, p.y);
    followingThumb_ = false;
    // Repaints even when the position stays the same, since the thumb may have moved within one
    // position.
    update();
}

void TzmDXTrackFieldCustom::Change()
{
    if (OnzmDXChange)
        OnzmDXChange();
}

void TzmDXTrackFieldCustom::ChangeManual()
{
    if (OnzmDXChangeManual)
        OnzmDXChangeManual();
}

void TzmDXTrackFieldCustom::TimerTick()
{
    // The key holds the bowl depth the background was last built with, so a depth stored from
    // another thread shows up here as a mismatch and causes a repaint.
    if (backgroundKey_.bowlDepth != zmDXBowlDepth())
        update();
    const double speed = zmDXThumbSpeed();
    if (speed == 0)
        return;
    const MotionSettings settings { MomentumFactor(speed), zmDXBowlDepth(), width(), height() };
    // The last argument is true only while no drag holds the thumb and the field is not
    // display-only. The position follows the thumb only when StepMotion returns true.
    if (StepMotion(motion_, UsableRectangle(), settings, !dragging_ && !valueTrackMode_))
        FollowThumb();
}

void TzmDXTrackFieldCustom::resizeEvent(QResizeEvent* event)
{
    TzmDXGraphicControl::resizeEvent(event);
    // The usable rectangle depends on the widget size, so the thumb is put back on its position's
    // pixel.
    PlaceThumbAtPosition();
}

void TzmDXTrackFieldCustom::DragTo(QPoint mouse)
{
    const FieldRect r = UsableRectangle();
    // The grab offset keeps the grabbed point under the mouse: with the centre at 50 and a press
    // at 47 the offset is 3, so a mouse at 60 puts the centre at 63. The clamp keeps the centre
    // inside the rectangle.
    motion_.tx = std::clamp(mouse.x() + grabOffsetX_, r.left, r.right);
    motion_.ty = std::clamp(mouse.y() + grabOffsetY_, r.top, r.bottom);
    FollowThumb();
    // Called after every drag step, even when the position stayed the same.
    ChangeManual();
}

void TzmDXTrackFieldCustom::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and any press in display-only mode, are left to the parent.
    if (event->button() != Qt::LeftButton || valueTrackMode_) {
        event->ignore();
        return;
    }
    // Qt holds the mouse for this widget from the press to the release.
    dragging_ = true;
    const QPoint mouse = event->position().toPoint();
    const int cx = RoundToInt(motion_.tx);
    const int cy = RoundToInt(motion_.ty);
    const int half = thumbWidth_ / 2;
    // A press within half the thumb width counts as a grab. With width 18 and half 9, a press at
    // cx+9 keeps the grab offset, while one at cx+10 gets offset 0 and the centre jumps to the
    // mouse.
    const bool onThumb = std::abs(mouse.x() - cx) <= half && std::abs(mouse.y() - cy) <= half;
    grabOffsetX_ = onThumb ? cx - mouse.x() : 0;
    grabOffsetY_ = onThumb ? cy - mouse.y() : 0;
    DragTo(mouse);
    event->accept();
}

void TzmDXTrackFieldCustom::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    DragTo(event->position().toPoint());
    event->accept();
}

void TzmDXTrackFieldCustom::mouseReleaseEvent(QMouseEvent* event)
{
    // A right-button release belongs to the field (no context menu falls through).
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_) {
        event->ignore();
        return;
    }
    // The release point is applied as a last drag step before the drag ends.
    DragTo(event->position().toPoint());
    dragging_ = false;
    event->accept();
}

bool TzmDXTrackFieldCustom::ShowsActiveThumb() const { return thumbOn_ && !valueTrackMode_; }

TzmDXTrackFieldCustom::BackgroundKey TzmDXTrackFieldCustom::CurrentBackgroundKey(qreal dpr) const
{
    return { size(), dpr, colour_, colourLines_, zmDXBowlDepth(), fieldPictureGeneration_ };
}

const QImage& TzmDXTrackFieldCustom::Background(qreal dpr)
{
    const BackgroundKey key = CurrentBackgroundKey(dpr);
    // The isNull check makes the first paint build the background even when the default key
    // happens to match.
    if (key == backgroundKey_ && !background_.isNull())
        return background_;
    backgroundKey_ = key;
    // A field picture takes the place of the grid, and both are built with the key's bowl depth.
    background_ = fieldPicture_.isNull()
        ? FieldGridBackground(
            size(), dpr, { ToQColor(colour_), ToQColor(colourLines_), key.bowlDepth })
        : FieldPictureBackground(fieldPicture_, size(), dpr, key.bowlDepth);
    // Counted so that BackgroundBuilds can show how often the cache was missed.
    ++backgroundBuilds_;
    return background_;
}

const QImage& TzmDXTrackFieldCustom::Thumb(int sizePx, qreal dpr)
{
    // The key includes the pixel size, which in a bowl changes with the thumb's place, so moving
    // can rebuild the thumb.
    const ThumbKey key { sizePx, dpr, ShowsActiveThumb(), thumbPictureGeneration_ };
    if (key == thumbKey_ && !thumb_.isNull())
        return thumb_;
    thumbKey_ = key;
    thumb_ = FieldThumbImage(key.active ? thumbOnPicture_ : thumbOffPicture_, key.active, sizePx);
    // The image is sized in device pixels and tagged with dpr, so it draws at the logical size.
    thumb_.setDevicePixelRatio(dpr);
    return thumb_;
}

void TzmDXTrackFieldCustom::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    const QImage& background = Background(dpr);
    // The buffer is reallocated only when the background's pixel size changes.
    if (backBuffer_.size() != background.size())
        backBuffer_ = QImage(background.size(), QImage::Format_ARGB32_Premultiplied);
    backBuffer_.setDevicePixelRatio(dpr);
    {
        QPainter p(&backBuffer_);
        // Source mode copies the background as it is, so nothing left from the previous frame
        // blends through.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, background);

        // This uses the bowl depth the background was built with, so the thumb size matches the
        // drawn bowl even if another thread stores a new depth meanwhile.
        const int size = ThumbSizeInBowl(
            thumbWidth_, backgroundKey_.bowlDepth, width(), height(), motion_.tx, motion_.ty);
        const int cx = RoundToInt(motion_.tx);
        const int cy = RoundToInt(motion_.ty);
        const QRect thumbRect(cx - size / 2, cy - size / 2, size, size);
        // At least one device pixel: a size of 18 at dpr 1.5 gives 27.
        const QImage& thumb = Thumb(std::max(1, int(std::lround(size * dpr))), dpr);
        // Added channel by channel, each saturating at 255, so the thumb glows on dark ground.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawImage(thumbRect.topLeft(), thumb);
        // Normal blending returns for the text and the bevel.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);

        if (valueTrackMode_ && !valueThumbText_.isEmpty()) {
            p.setFont(ControlFont(kThumbTextPointSize));
            p.setPen(TextColourOn(ToQColor(colour_)));
            const QFontMetrics metrics(p.font());
            // The text box is twice the widget's width, centred on the thumb, and its bottom edge
            // sits on the thumb's top, so a wide label is not cut off by the box.
            const QRect textRect(thumbRect.center().x() - width(),
                thumbRect.top() - metrics.height(), 2 * width(), metrics.height());
            p.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, valueThumbText_);
        }
        if (bevelOn_) {
            // The half-pixel offsets put each one-pixel line on whole pixels; shadow on the top
            // and left with highlight on the bottom and right draws a sunken edge.
            const int right = width() - 1;
            const int bottom = height() - 1;
            p.setPen(ToQColor(kBevelShadow));
            p.drawLine(QPointF(0.5, 0.5), QPointF(right + 0.5, 0.5));
            p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, bottom + 0.5));
            p.setPen(ToQColor(kBevelHighlight));
            p.drawLine(QPointF(0.5, bottom + 0.5), QPointF(right + 0.5, bottom + 0.5));
            p.drawLine(QPointF(right + 0.5, 0.5), QPointF(right + 0.5, bottom + 0.5));
        }
    }
    QPainter screen(this);
    screen.drawImage(0, 0, backBuffer_);
}

} // namespace nd
