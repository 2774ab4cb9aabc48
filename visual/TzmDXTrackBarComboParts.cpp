/*
 * Implements the labels and toggle buttons a level slider places on its parent, and the reset
 * cursor the labels use. A label fires OnClick on a left release inside it. A button fires OnClick
 * after Qt's clicked signal, by which time nextCheckState has toggled it and put up the same-index
 * buttons on its parent. Buttons paint a vertical gradient, a frame and an optional number into a
 * back buffer, which is then drawn onto the widget.
 */
#include "visual/TzmDXTrackBarComboParts.h"

#include "visual/ControlFont.h"
#include "visual/ProgramCursors.h"
#include "visual/TrackBarPainting.h"
#include "visual/TrackBarShading.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace nd {
namespace track_bar_combo_parts {

    constexpr TColor kButtonLight = 0xF4F4F4;
    constexpr TColor kButtonShade = 0x9C9C9C;
    constexpr TColor kButtonDownLight = 0xE0B070; // a pale blue face for a button that is down
    constexpr TColor kButtonDownShade = 0x804010;
    constexpr double kCaptionPoints = 5.0;
    constexpr int kCursorSize = 24;

    // A circular arrow turning back, drawn in code so no image file is needed.
    QCursor ResetCursor()
    {
        // A premultiplied ARGB image filled transparent leaves the cursor see-through outside its
        // strokes.
        QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPolygonF head({ QPointF(14.5, 15.0), QPointF(21.0, 13.0), QPointF(19.5, 19.5) });
        // White edge first, so the black strokes read on any background.
        for (const auto& [colour, width] :
            { std::pair { Qt::white, 4 }, std::pair { Qt::black, 2 } }) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt takes angles in sixteenths of a degree. The arc starts at 60 degrees and runs 270
            // degrees, leaving a 90-degree gap.
            p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 270 * 16);
            p.setBrush(QColor(colour));
            p.drawPolygon(head);
        }
        // The hot spot is the image centre, 12, 12.
        return QCursor(QPixmap::fromImage(image), kCursorSize / 2, kCursorSize / 2);
    }

} // namespace track_bar_combo_parts

void RegisterResetCursor()
{
    // Every label calls this, so the check keeps the cursor from being built and registered again.
    if (!IsCursorRegistered(kResetCursorNumber))
        RegisterCursor(kResetCursorNumber, track_bar_combo_parts::ResetCursor());
}

TzmDXTrackBarComboLabel::TzmDXTrackBarComboLabel(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    RegisterResetCursor();
    setCursor(ProgramCursor(kResetCursorNumber));
}

void TzmDXTrackBarComboLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label, after a press inside it, does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && OnClick)
        OnClick();
}

TzmDXTrackBarComboGroupButton::TzmDXTrackBarComboGroupButton(
    int number, int groupIndex, QWidget* parent)
    : QAbstractButton(parent)
    , tag_(number)
    , groupIndex_(groupIndex)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // clicked comes after nextCheckState has run, so OnClick sees the new checked state.
    connect(this, &QAbstractButton::clicked, [this] {
        if (OnClick)
            OnClick();
    });
}

QSize TzmDXTrackBarComboGroupButton::sizeHint() const { return { 10, 10 }; }

void TzmDXTrackBarComboGroupButton::nextCheckState()
{
    // Toggling lets a down button go up again, and putting a button up leaves the others as they
    // are.
    setChecked(!isChecked());
    if (!isChecked() || !parentWidget())
        return;
    // Direct children of the same parent with an equal group index are put up, whichever slider
    // made them.
    for (auto* other :
        parentWidget()->findChildren<TzmDXTrackBarComboGroupButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->groupIndex_ == groupIndex_)
            other->setChecked(false);
}

void TzmDXTrackBarComboGroupButton::paintEvent(QPaintEvent*)
{
    using namespace track_bar_combo_parts;
    QImage buffer = NewBackBuffer(*this);
    {
        QPainter p(&buffer);
        // A pressed but not yet checked button already paints as down.
        const bool down = isChecked() || isDown();
        const TColor light = down ? kButtonDownLight : kButtonLight;
        const TColor shade = down ? kButtonDownShade : kButtonShade;
        const int h = height();
        for (int i = 0; i < h; ++i)
            p.fillRect(0, i, width(), 1, ToQColor(GradientColor(light, shade, i, h)));
        // The two frame colours swap between up and down.
        Frame3D(p, rect(), down ? clBlack : clWhite, down ? clWhite : clBlack);
        if (!text().isEmpty()) {
            p.setFont(ControlFont(kCaptionPoints));
            // The number is drawn white on a down face and black on an up one.
            p.setPen(ToQColor(down ? clWhite : clBlack));
            p.drawText(rect(), Qt::AlignCenter, text());
        }
    }
    QPainter(this).drawImage(0, 0, buffer);
}

} // namespace nd
