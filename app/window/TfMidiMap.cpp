/*
 * Edits a mapping curve held in map_. A fixed-size Field child paints it and turns mouse presses
 * and drags into calls of the MidiMapKnobs functions, which change map_ in place. Each user change
 * goes through Changed, which repaints and passes the new curve to OnChange. SetMap replaces the
 * curve from outside without reporting and ends any drag, because the dragged knob is held as an
 * index into the old list. FieldPixel maps curve units to field pixels and CurveX and CurveY map
 * back, with Y flipped so that 0 lies at the bottom.
 */
#include "app/window/TfMidiMap.h"

#include "app/MidiMapKnobs.h"
#include "visual/ControlFont.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace nd {
namespace TfMidiMapFile {

    // Room around the curve's area so that knobs on its edges are drawn whole.
    constexpr int kFieldMargin = 4;
    // The curve runs from 0 to kMidiMapXMax inclusive, hence the +1 before the two margins: a
    // maximum of 100 would give 101 + 8 = 109 pixels. The height follows the same rule.
    constexpr int kFieldWidth = kMidiMapXMax + 1 + 2 * kFieldMargin;
    constexpr int kFieldHeight = kMidiMapYMax + 1 + 2 * kFieldMargin;
    constexpr int kKnobRadius = 3;
    constexpr int kGroupInset = 8;
    constexpr int kCaptionHeight = 18;
    constexpr int kLabelWidth = 34;
    constexpr int kLabelHeight = 14;
    constexpr int kButtonWidth = 64;
    constexpr int kButtonHeight = 24;
    constexpr double kLabelPoints = 7.0;

    const QColor kFieldColor(255, 255, 255);
    const QColor kFrameColor(96, 96, 96);
    const QColor kCrossColor(200, 200, 200);
    const QColor kCurveColor(0, 0, 160);
    const QColor kKnobColor(200, 0, 0);

    // The inverse of FieldPixel: pixel (kFieldMargin, kFieldMargin) is curve (0, kMidiMapYMax).
    // Pixels in the margin or outside the widget give values below 0 or above the maximum, and
    // nothing here clamps them.
    int CurveX(int pixelX) { return pixelX - kFieldMargin; }
    int CurveY(int pixelY) { return kFieldMargin + kMidiMapYMax - pixelY; }

} // namespace TfMidiMapFile

using namespace TfMidiMapFile;

// The field: paints the curve and turns the mouse into knob edits on the frame's curve.
class TfMidiMap::Field : public QWidget {
public:
    explicit Field(TfMidiMap& owner)
        : QWidget(&owner)
        , owner_(owner)
    {
        setObjectName("pbMap");
        setFixedSize(kFieldWidth, kFieldHeight);
        // Move events then arrive without a button held, so the pointer labels follow the mouse on
        // hover too.
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
        setToolTip("Click between two points to add one, drag a point to move it, right-click it "
                   "or drag it out of the field to remove it");
    }

    void StopDragging() { dragged_.reset(); }

protected:
    // Draws into an image and copies it to the widget with one drawImage; the inner block ends the
    // image's painter first. The order is cross, frame, lines, then knobs, so the knobs sit on top
    // of the lines.
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(kFieldColor);
        {
            QPainter p(&image);
            const QPoint topLeft = FieldPixel(0, kMidiMapYMax);
            const QPoint bottomRight = FieldPixel(kMidiMapXMax, 0);
            const QPoint centre = FieldPixel(kMidiMapXMax / 2, kMidiMapYMax / 2);
            p.setPen(kCrossColor);
            p.drawLine(centre.x(), topLeft.y(), centre.x(), bottomRight.y());
            p.drawLine(topLeft.x(), centre.y(), bottomRight.x(), centre.y());
            p.setPen(kFrameColor);
            p.drawRect(QRect(topLeft, bottomRight));
            const TnblMidiMapSet& map = owner_.map_;
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kCurveColor, 1.0));
            // Each segment joins two neighbouring points of the list; a list of fewer than two
            // points draws no line.
            for (std::size_t i = 1; i < map.size(); ++i)
                p.drawLine(FieldPixel(map[i - 1].X, map[i - 1].Y), FieldPixel(map[i].X, map[i].Y));
            p.setPen(Qt::NoPen);
            p.setBrush(kKnobColor);
            for (const TnblMidiMapPoint& point : map)
                p.drawEllipse(FieldPixel(point.X, point.Y), kKnobRadius, kKnobRadius);
        }
        QPainter(this).drawImage(0, 0, image);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int x = CurveX(event->position().toPoint().x());
        const int y = CurveY(event->position().toPoint().y());
        TnblMidiMapSet& map = owner_.map_;
        const std::optional<std::size_t> knob = MidiKnobAt(map, x, y);
        // The right button removes the knob under the pointer when DeleteMidiKnob allows it. The
        // left button on a knob starts dragging it without a change; elsewhere it inserts a knob
        // and drags the new one, unless InsertMidiKnob returns nothing. Other buttons do nothing.
        if (event->button() == Qt::RightButton) {
            if (knob && DeleteMidiKnob(map, *knob))
                owner_.Changed();
            return;
        }
        if (event->button() != Qt::LeftButton)
            return;
        if (knob) {
            dragged_ = knob;
            return;
        }
        dragged_ = InsertMidiKnob(map, x, y);
        if (dragged_)
            owner_.Changed();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int x = CurveX(event->position().toPoint().x());
        const int y = CurveY(event->position().toPoint().y());
        // The labels update on every move, dragging or not; inside is judged on the whole widget,
        // margin included.
        owner_.ShowPointer(rect().contains(event->position().toPoint()), x, y);
        if (!dragged_)
            return;
        TnblMidiMapSet& map = owner_.map_;
        // When DeleteMidiKnob refuses, the code falls through and moves the knob instead.
        if (MidiKnobPulledOut(x, y) && DeleteMidiKnob(map, *dragged_)) {
            dragged_.reset();
            owner_.Changed();
            return;
        }
        // A copy, since MoveMidiKnob edits the point in place; Changed runs only when the point
        // really differs.
        const TnblMidiMapPoint before = map[*dragged_];
        MoveMidiKnob(map, *dragged_, x, y);
        if (map[*dragged_] != before)
            owner_.Changed();
    }

    void mouseReleaseEvent(QMouseEvent*) override { dragged_.reset(); }

    void leaveEvent(QEvent*) override { owner_.ShowPointer(false, 0, 0); }

private:
    TfMidiMap& owner_;
    std::optional<std::size_t> dragged_;
};

TfMidiMap::TfMidiMap(QWidget* parent)
    : QWidget(parent)
{
    // A frame: the dialog's translation reaches its controls through its own name.
    setProperty("ndFrame", true);
    auto* group = new QGroupBox("Receive Map:", this);
    group->setObjectName("gbMap");
    field_ = new Field(*this);
    // Built with the owner for its owner_ reference, then moved into the group so that its
    // position counts from the group.
    field_->setParent(group);
    field_->move(kGroupInset, kCaptionHeight);
    // The left edge of the button column: the field plus room for the Y label to its right.
    const int right = kGroupInset + kFieldWidth + kLabelWidth;

    const QFont small = ControlFont(kLabelPoints);
    pointerX_ = new QLabel(group);
    pointerX_->setObjectName("lX");
    pointerY_ = new QLabel(group);
    pointerY_->setObjectName("lY");
    for (QLabel* label : { pointerX_, pointerY_ }) {
        label->setFont(small);
        label->resize(kLabelWidth, kLabelHeight);
        label->hide();
    }
    pointerX_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pointerY_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* reset = new QPushButton("&Reset", group);
    reset->setObjectName("bReset");
    reset->setToolTip("A straight line from 0 % to 100 %");
    reset->setGeometry(right, kCaptionHeight, kButtonWidth, kButtonHeight);
    QObject::connect(reset, &QPushButton::clicked, this, [this] {
        map_ = DefaultMidiMap();
        Changed();
    });
    auto* invert = new QPushButton("&Invert", group);
    invert->setObjectName("bInvert");
    invert->setToolTip("Turns the curve upside down");
    invert->setGeometry(right, kCaptionHeight + kButtonHeight + 4, kButtonWidth, kButtonHeight);
    QObject::connect(invert, &QPushButton::clicked, this, [this] {
        InvertMidiKnobs(map_);
        Changed();
    });

    // The height is the caption, the field, a row for the X label below the field, then the inset.
    const QSize groupSize(right + kButtonWidth + kGroupInset,
        kCaptionHeight + kFieldHeight + kLabelHeight + kGroupInset);
    group->setGeometry(QRect(QPoint(0, 0), groupSize));
    setFixedSize(groupSize);
}

void TfMidiMap::SetMap(const TnblMidiMapSet& map)
{
    // The dialog hands every reported curve straight back: a drag goes on through that.
    if (map == map_)
        return;
    // A curve of fewer than two points is replaced by the default, so the field always has a line
    // to draw.
    map_ = map.size() >= 2 ? map : DefaultMidiMap();
    // The dragged index belongs to the old list and could name another knob, or none.
    field_->StopDragging();
    field_->update();
}

QPoint TfMidiMap::FieldPixel(int x, int y)
{
    // Example: (0, 0) lies at (kFieldMargin, kFieldMargin + kMidiMapYMax), and (kMidiMapXMax,
    // kMidiMapYMax) lies at (kFieldMargin + kMidiMapXMax, kFieldMargin).
    return { kFieldMargin + x, kFieldMargin + kMidiMapYMax - y };
}

void TfMidiMap::Changed()
{
    // Repaints before reporting. The receiver may hand the curve back through SetMap, which
    // returns early because the curve is equal, so a drag goes on.
    field_->update();
    if (OnChange)
        OnChange(map_);
}

void TfMidiMap::ShowPointer(bool inside, int x, int y)
{
    pointerX_->setVisible(inside);
    pointerY_->setVisible(inside);
    if (!inside)
        return;
    // Clamped so that in the margin the labels stay at the field's edge: a pointer two pixels left
    // of the curve shows 0. field_->pos() is added because the labels, like the field, are
    // children of the group.
    const int shownX = std::clamp(x, 0, kMidiMapXMax);
    const int shownY = std::clamp(y, 0, kMidiMapYMax);
    const QPoint at = field_->pos() + FieldPixel(shownX, shownY);
    pointerX_->setText(QString::number(shownX));
    // The X label is centred under the pointer below the field; the Y label sits beside the
    // field's right edge, centred on the pointer's height.
    pointerX_->move(at.x() - kLabelWidth / 2, field_->geometry().bottom() + 1);
    pointerY_->setText(QString::number(shownY) + "%");
    pointerY_->move(field_->geometry().right() + 2, at.y() - kLabelHeight / 2);
}

} // namespace nd
