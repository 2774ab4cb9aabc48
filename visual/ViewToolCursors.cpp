/*
 * Each tool's cursor is built as stroked paths plus filled arrow heads. It is painted into a 32 x
 * 32 transparent image, white first and black on top. Each image is registered as a cursor under
 * the tool's CursorNumber unless that number is already taken.
 */
#include "visual/ViewToolCursors.h"

#include "visual/ProgramCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

#include <utility>
#include <vector>

namespace nd {

namespace ViewToolCursors {

    constexpr int kSize = 32;
    // The middle of the image; the shapes are centred on it and it is the cursor's hot spot.
    constexpr int kHotSpot = kSize / 2;

    // An arrow head at tip, pointing along the angle (degrees, counter-clockwise from east).
    QPolygonF ArrowHead(QPointF tip, double degrees, double length = 5.0)
    {
        QTransform turn;
        turn.translate(tip.x(), tip.y());
        // Qt's y axis points down, so rotating by minus the angle turns positive angles
        // counter-clockwise on screen.
        turn.rotate(-degrees);
        // The tip sits at the origin and the two back corners sit length behind it, 0.8 length to
        // each side. This makes the head point along +x before the turn.
        return turn.map(QPolygonF({ QPointF(0, 0), QPointF(-length, -length * 0.8),
            QPointF(-length, length * 0.8), QPointF(0, 0) }));
    }

    // Strokes drawn as lines and arrow heads drawn filled.
    struct CursorShape {
        QPainterPath strokes;
        std::vector<QPolygonF> heads;
    };

    CursorShape RotateShape()
    {
        CursorShape shape;
        // A 20 pixel ring centred on the hot spot (16, 16).
        const QRectF ring(6, 6, 20, 20);
        // Most of a turn, counter-clockwise, ending at the upper right.
        shape.strokes.arcMoveTo(ring, 110);
        // From 110 degrees, a 290 degree sweep ends at 400, i.e. 40 degrees. The tangent there
        // points to 40 + 90 = 130 degrees, which is the head's angle.
        shape.strokes.arcTo(ring, 110, 290);
        shape.heads.push_back(ArrowHead(shape.strokes.currentPosition(), 130));
        return shape;
    }

    CursorShape ZoomShape()
    {
        CursorShape shape;
        QPainterPath& p = shape.strokes;
        // A lens of radius 8 centred 2 pixels up-left of the hot spot. Its edge at 45 degrees lies
        // near (19.7, 19.7), so the handle from (20, 20) starts just outside it. The two short
        // strokes form a plus sign inside the lens.
        p.addEllipse(QPointF(kHotSpot - 2, kHotSpot - 2), 8, 8);
        p.moveTo(kHotSpot + 4, kHotSpot + 4);
        p.lineTo(kHotSpot + 12, kHotSpot + 12);
        p.moveTo(kHotSpot - 6, kHotSpot - 2);
        p.lineTo(kHotSpot + 2, kHotSpot - 2);
        p.moveTo(kHotSpot - 2, kHotSpot - 6);
        p.lineTo(kHotSpot - 2, kHotSpot + 2);
        return shape;
    }

    CursorShape ScrollShape()
    {
        CursorShape shape;
        const double reach = 12;
        // A cross reaching 12 pixels each way from the hot spot.
        shape.strokes.moveTo(kHotSpot - reach, kHotSpot);
        shape.strokes.lineTo(kHotSpot + reach, kHotSpot);
        shape.strokes.moveTo(kHotSpot, kHotSpot - reach);
        shape.strokes.lineTo(kHotSpot, kHotSpot + reach);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double degrees = 90.0 * quarter;
            QTransform turn;
            turn.translate(kHotSpot, kHotSpot);
            turn.rotate(-degrees);
            // Quarter 1 turns (12, 0) by 90 degrees about the hot spot to (16, 4), the top end.
            // Its head points at 90 degrees, up.
            shape.heads.push_back(ArrowHead(turn.map(QPointF(reach, 0)), degrees));
        }
        return shape;
    }

} // namespace ViewToolCursors

QImage ToolCursorImage(ViewTool tool)
{
    using namespace ViewToolCursors;
    // Starts fully transparent, so only the painted strokes show in the cursor.
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Any tool other than Zoom or Scroll gets the rotate shape.
    const CursorShape shape = tool == ViewTool::Zoom ? ZoomShape()
        : tool == ViewTool::Scroll                   ? ScrollShape()
                                                     : RotateShape();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // White edge first, so the black strokes read on any background.
    for (const auto& [colour, width] : { std::pair { Qt::white, 4 }, std::pair { Qt::black, 2 } }) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The brush is cleared before drawing the paths, or the closed lens and ring would be
        // filled.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.strokes);
        // Heads are filled black in both passes. The white pass's wider pen outlines them too.
        painter.setBrush(QColor(Qt::black));
        for (const QPolygonF& head : shape.heads)
            painter.drawPolygon(head);
    }
    return image;
}

void RegisterViewToolCursors()
{
    using namespace ViewToolCursors;
    for (const ViewTool tool : { ViewTool::Rotate, ViewTool::Zoom, ViewTool::Scroll }) {
        const int number = CursorNumber(tool);
        // Checked per number, so repeat calls and numbers already taken are left alone.
        if (!IsCursorRegistered(number))
            RegisterCursor(
                number, QCursor(QPixmap::fromImage(ToolCursorImage(tool)), kHotSpot, kHotSpot));
    }
}

} // namespace nd
