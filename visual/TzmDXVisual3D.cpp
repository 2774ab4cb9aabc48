/*
 * Builds a 3D view on the 2D one. A projection object holds a view matrix, built from zoom, reset
 * scale, reset rotation and rotation, together with the 2D origin, and it maps 3D points to screen
 * pixels. Each drawing primitive places its points through ScreenOf, which first copies the
 * current origin into the projection. Painting draws the labelled axes, then the inherited
 * content, then updates auto-scaling. With mouseControl_ on, dragging rotates, zooms or scrolls
 * the view with the chosen tool.
 */
#include "visual/TzmDXVisual3D.h"

#include "engine/ProgramRandom.h"
#include "engine/StreamPrimitives.h"
#include "visual/ProgramCursors.h"
#include "visual/QtColor.h"
#include "visual/ViewSolids.h"
#include "visual/ViewToolCursors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace nd {

// The stored view is the 2D scroll offset plus rotation and zoom, and LoadView sizes its array of
// doubles from kVisual3DViewBytes, so the two must agree.
static_assert(
    TDXPoint2DDouble::kStreamSize + 2 * TDXPoint3DDouble::kStreamSize == kVisual3DViewBytes);

namespace Visual3D {

    Vec3 ToVec3(const TDXPoint3DDouble& p) { return { p.zmDXx(), p.zmDXy(), p.zmDXz() }; }

    std::array<int, 3> ToInts(const TDXPoint3DInt& p)
    {
        return { p.zmDXx(), p.zmDXy(), p.zmDXz() };
    }

    // Painted sizes in pixels stay within what a screen point may be.
    int PixelSize(int size)
    {
        return std::clamp(size, -kScreenCoordinateLimit, kScreenCoordinateLimit);
    }

} // namespace Visual3D

TzmDXVisual3D::TzmDXVisual3D(Component* owner, QWidget* parent)
    : TzmDXVisual2D(owner, parent)
{
    resize(kVisual3DDefaultSize, kVisual3DDefaultSize);
    // The cursors are registered before ShowToolCursor looks one up at the end of the constructor.
    RegisterViewToolCursors();
    // Changes to geometry points rebuild the matrix through SettingsChanged, while the label
    // settings below only refresh the view.
    for (TDXPoint3DDouble* point :
        { &xyzStart_, &xyzScale_, &resetRotate_, &resetScale_, &rotate_, &zoom_ })
        point->OnChange = [this] { SettingsChanged(); };
    for (TDXPoint3DInt* point : { &xyzCount_, &xyzScaleSize_ })
        point->OnChange = [this] { SettingsChanged(); };
    xyzScaleRound_.OnChange = [this] { RefreshView(); };
    xyzText_.OnChange = [this] { RefreshView(); };
    xyzUnit_.OnChange = [this] { RefreshView(); };
    // Changing the hold setting discards the remembered maxima, so auto-scaling starts again from
    // the next painting.
    autoScaleHold_.OnChange = [this] {
        AutoScale().ForgetMaxima();
        RefreshView();
    };
    // The matrix is built here so the projection matches the initial points before any hook has
    // fired.
    RebuildMatrix();
    ShowToolCursor();
}

void TzmDXVisual3D::SetzmDXAutoScaleOn(bool on)
{
    projection_.SetAutoScaleOn(on);
    RefreshView();
}

void TzmDXVisual3D::SetzmDXAnimate(bool on)
{
    animate_ = on;
    // Switching animation either way rebuilds the matrix from the stored points, which drops any
    // rotation the animation applied.
    RebuildMatrix();
    RefreshView();
}

void TzmDXVisual3D::SetzmDXMouseControl(bool on)
{
    mouseControl_ = on;
    // Toggling mouse control cancels any drag in progress, so a stale drag is never resumed.
    dragging_ = false;
    ShowToolCursor();
}

void TzmDXVisual3D::ShowToolCursor()
{
    if (mouseControl_)
        setCursor(ProgramCursor(CursorNumber(tool_)));
    else
        unsetCursor();
}

void TzmDXVisual3D::RebuildMatrix()
{
    projection_.SetMatrix(BuildViewMatrix(Visual3D::ToVec3(zoom_), Visual3D::ToVec3(resetScale_),
        Visual3D::ToVec3(resetRotate_), Visual3D::ToVec3(rotate_)));
}

void TzmDXVisual3D::SyncOrigin() { projection_.SetOrigin(OriginX(), OriginY()); }

ScreenPoint TzmDXVisual3D::Project(const Vec3& p)
{
    // The origin moves with scrolling and resizing, so it is copied in before every projection.
    SyncOrigin();
    return projection_.Project(p);
}

QPoint TzmDXVisual3D::ScreenOf(const Vec3& p)
{
    const ScreenPoint s = Project(p);
    return { s.x, s.y };
}

Vec3 TzmDXVisual3D::Unproject(QPoint controlPoint)
{
    SyncOrigin();
    return projection_.Unproject({ controlPoint.x(), controlPoint.y() }, zmDXBoarder());
}

void TzmDXVisual3D::ResetView()
{
    // The reset clears scroll, rotation and zoom but keeps the reset rotation and reset scale,
    // which set the home view.
    zmDXNull().SetzmDXx(0);
    zmDXNull().SetzmDXy(0);
    rotate_.SetAll(0, 0, 0);
    zoom_.SetAll(1, 1, 1);
    RebuildMatrix();
}

void TzmDXVisual3D::SettingsChanged()
{
    // The matrix is rebuilt before the base refresh, so the redraw uses the new settings.
    RebuildMatrix();
    TzmDXVisual2D::SettingsChanged();
}

void TzmDXVisual3D::TimerStep()
{
    if (!animate_) {
        TzmDXVisual2D::TimerStep();
        return;
    }
    // Animation works on the live matrix, so each tick continues from the previous tick's matrix
    // and not from the stored points.
    Matrix3 m = projection_.Matrix();
    // The step draws its random choices from GuiRandom.
    animation_.Step(m, [](std::int32_t n) { return GuiRandom().RandomInt(n); });
    projection_.SetMatrix(m);
    Redraw();
}

// ---- painting

void TzmDXVisual3D::PaintContent(QPainter& painter)
{
    SyncOrigin();
    PaintAxes(painter);
    TzmDXVisual2D::PaintContent(painter);
    // Auto-scale is updated after the drawing, so a new factor shows from the next painting on.
    UpdateAutoScale();
}

void TzmDXVisual3D::PaintAxes(QPainter& painter)
{
    // Overlay is forced on for the axes and restored afterwards, so the caller's mode is
    // unchanged.
    const bool wasOverlay = Overlay();
    SetOverlay(true);
    AxesSettings settings;
    settings.start = Visual3D::ToVec3(xyzStart_);
    settings.spacing = Visual3D::ToVec3(xyzScale_);
    settings.count = Visual3D::ToInts(xyzCount_);
    settings.decimals = Visual3D::ToInts(xyzScaleRound_);
    for (int i = 0; i < kAxisCount; ++i)
        settings.unit[std::size_t(i)] = xyzUnit_.Value(i);

    // The text is written in the axes' colour, as the view's font colour.
    painter.setPen(ToQColor(zmDXColor1()));
    const QFontMetrics metrics(painter.font());
    // Half the width of an X and half the line height set how far the axis titles are pushed from
    // the axis ends.
    const int halfWidth = metrics.horizontalAdvance(QStringLiteral("X")) / 2;
    const int halfHeight = metrics.height() / 2;
    // The ends are cleared first, so an axis that LayoutAxes leaves out keeps no end from an
    // earlier painting.
    axisEnds_ = {};
    for (const AxisLayout& axis : LayoutAxes(settings, AutoScale().Factor())) {
        axisEnds_[std::size_t(axis.axis)] = axis.end;
        Line3D(painter, axis.start, axis.end);
        const ScreenPoint title = TitleOffset(axis.axis, halfWidth, halfHeight);
        Text3D(painter, axis.end, false, QString::fromStdString(xyzText_.Value(axis.axis)),
            { title.x, title.y });
        const int crossSize = xyzScaleSize_.Value(axis.axis);
        const ScreenPoint labelOffset = TickLabelOffset(axis.axis);
        for (const AxisTick& tick : axis.ticks) {
            Cross3D(painter, tick.point, crossSize);
            // A tick without a label still gets its cross.
            if (!tick.label.empty())
                Text3D(painter, tick.point, false, QString::fromStdString(tick.label),
                    { labelOffset.x, labelOffset.y });
        }
    }
    SetOverlay(wasOverlay);
}

void TzmDXVisual3D::UpdateAutoScale()
{
    if (!zmDXAutoScaleOn())
        return;
    const int border = zmDXBoarder();
    const double homeX = HomeOriginX();
    const double homeY = HomeOriginY();
    // Room from the home origin to the right, to the top, and (a quarter drawn) up the depth.
    const Vec3 extents { (width() - 2.0 * border) - homeX, homeY, 4 * homeY };
    AutoScale().Update(Visual3D::ToInts(autoScaleHold_), Visual3D::ToVec3(resetScale_), extents);
}

// ---- primitives

void TzmDXVisual3D::Line3D(QPainter& painter, const Vec3& a, const Vec3& b)
{
    painter.drawLine(ScreenOf(a), ScreenOf(b));
}

void TzmDXVisual3D::Polygon3D(
    QPainter& painter, const std::vector<Vec3>& points, bool closed, bool filled)
{
    if (points.empty())
        return;
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const Vec3& p : points)
        polygon << ScreenOf(p);
    // Qt closes a filled polygon itself, so the closed flag matters only for outlines.
    if (filled) {
        painter.drawPolygon(polygon);
        return;
    }
    painter.drawPolyline(polygon);
    // Closing needs at least two points; a single point has nothing to join.
    if (closed && polygon.size() > 1)
        painter.drawLine(polygon.back(), polygon.front());
}

void TzmDXVisual3D::Cross3D(QPainter& painter, const Vec3& p, int size)
{
    const QPoint s = ScreenOf(p);
    // a is the half-length of each arm, so size 3 draws lines from x - 3 to x + 3 and from y - 3
    // to y + 3.
    const int a = Visual3D::PixelSize(size);
    painter.drawLine(s.x() - a, s.y(), s.x() + a, s.y());
    painter.drawLine(s.x(), s.y() - a, s.x(), s.y() + a);
}

void TzmDXVisual3D::Dash3D(QPainter& painter, const Vec3& p, int size)
{
    const QPoint s = ScreenOf(p);
    const int a = Visual3D::PixelSize(size);
    painter.drawLine(s.x() - a, s.y(), s.x() + a, s.y());
}

void TzmDXVisual3D::LeftTriangle3D(QPainter& painter, const Vec3& p, int size)
{
    const QPoint s = ScreenOf(p);
    const int a = Visual3D::PixelSize(size);
    // The outline starts and ends at the top-right corner, so its four points draw a closed
    // triangle pointing left.
    const QPoint path[] = { { s.x() + a, s.y() - a }, { s.x() - a, s.y() },
        { s.x() + a, s.y() + a }, { s.x() + a, s.y() - a } };
    painter.drawPolyline(path, 4);
}

void TzmDXVisual3D::Text3D(
    QPainter& painter, const Vec3& p, bool centred, const QString& text, QPoint offset)
{
    const QPoint s = ScreenOf(p);
    DrawLabel(painter, s.x() + offset.x(), centred, text, s.y() + offset.y());
}

void TzmDXVisual3D::Pie3D(QPainter& painter, const Vec3& p, double percent, int radius)
{
    const QPoint s = ScreenOf(p);
    // A negative radius is drawn as 0.
    const int r = std::max(0, Visual3D::PixelSize(radius));
    const QPen pen = painter.pen();
    // The outline uses a 1-pixel pen in the current colour, and the caller's pen is put back at
    // the end.
    painter.setPen(QPen(pen.color(), 1));
    painter.drawEllipse(s, r, r);
    const PieAngles pie = PieFromPercent(percent);
    // A wedge is filled only for a positive span, using the pen colour as the brush, and the
    // previous brush is put back afterwards.
    if (pie.spanDegrees > 0) {
        const QBrush brush = painter.brush();
        painter.setBrush(pen.color());
        // Qt counts angles in sixteenths of a degree.
        painter.drawPie(QRect(s.x() - r, s.y() - r, 2 * r, 2 * r), int(pie.startDegrees * 16),
            int(pie.spanDegrees * 16));
        painter.setBrush(brush);
    }
    painter.setPen(pen);
}

void TzmDXVisual3D::Rect3D(
    QPainter& painter, const Vec3& centre, bool filled, const Vec3& rotation, const Vec3& scale)
{
    Polygon3D(painter, RectVertices(centre, rotation, scale), true, filled);
}

void TzmDXVisual3D::Triangle3D(
    QPainter& painter, const Vec3& centre, bool filled, const Vec3& rotation, const Vec3& scale)
{
    Polygon3D(painter, TriangleVertices(centre, rotation, scale), true, filled);
}

void TzmDXVisual3D::Cube3D(
    QPainter& painter, const Vec3& centre, const Vec3& rotation, const Vec3& scale)
{
    const std::vector<Vec3> corners = CubeVertices(centre, rotation, scale);
    // The corner list is drawn as one closed outline, and kCubeExtraEdges adds further edges
    // between the listed corners.
    Polygon3D(painter, corners, true, false);
    for (const auto& [a, b] : kCubeExtraEdges)
        Line3D(painter, corners[std::size_t(a)], corners[std::size_t(b)]);
}

void TzmDXVisual3D::Circle3D(QPainter& painter, const Vec3& centre, bool filled, int steps,
    const Vec3& rotation, const Vec3& radii)
{
    Polygon3D(painter, CircleVertices(centre, steps, rotation, radii), true, filled);
}

void TzmDXVisual3D::Ball3D(QPainter& painter, const Vec3& centre, int steps, const Vec3& radii)
{
    const auto meridians = BallMeridians(centre, steps, radii);
    for (std::size_t m = 0; m < meridians.size(); ++m) {
        const auto& meridian = meridians[m];
        Polygon3D(painter, meridian, false, false);
        if (m == 0)
            continue;
        // Parallels: each inner point joined to its neighbour on the previous meridian.
        const auto& previous = meridians[m - 1];
        // The bounds skip each meridian's first and last point and stay inside a previous meridian
        // that is shorter.
        for (std::size_t k = 1; k + 1 < meridian.size() && k < previous.size(); ++k)
            Line3D(painter, meridian[k], previous[k]);
    }
}

// ---- stored view

void TzmDXVisual3D::SaveView(Stream& s)
{
    // The order is the one LoadView reads: scroll offset, rotation, zoom.
    TzmDXVisual2D::SaveView(s);
    rotate_.SaveToStream(s);
    zoom_.SaveToStream(s);
}

void TzmDXVisual3D::LoadView(Stream& s)
{
    // All eight first: ReadDouble refuses a short stream and any value that is not a number.
    std::array<double, kVisual3DViewBytes / 8> v {};
    for (double& value : v)
        value = ReadDouble(s);
    // Nothing is assigned until all reads have returned, and the scroll offset is set for both
    // axes in one SetUnclamped call.
    zmDXNull().SetUnclamped(v[0], v[1]);
    rotate_.SetAll(v[2], v[3], v[4]);
    zoom_.SetAll(v[5], v[6], v[7]);
}

void TzmDXVisual3D::AddViewSize(int& size)
{
    TzmDXVisual2D::AddViewSize(size);
    size += 2 * TDXPoint3DDouble::kStreamSize;
}

// ---- mouse

void TzmDXVisual3D::mousePressEvent(QMouseEvent* event)
{
    if (!mouseControl_) {
        TzmDXVisual2D::mousePressEvent(event);
        return;
    }
    // Any button other than the left one switches to the next tool instead of dragging.
    if (event->button() != Qt::LeftButton) {
        tool_ = NextTool(tool_);
        ShowToolCursor();
        return;
    }
    // A press during a drag keeps that drag's tool and start point.
    if (!dragging_) {
        // Qt keeps the mouse on this widget while a button is held.
        dragging_ = true;
        // The tool is latched for the drag, so switching tools with another button mid-drag does
        // not change what the drag does.
        dragTool_ = tool_;
        lastMouse_ = event->position().toPoint();
    }
}

void TzmDXVisual3D::mouseMoveEvent(QMouseEvent* event)
{
    if (!mouseControl_) {
        TzmDXVisual2D::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (dragging_) {
        // The deltas are last minus current, so dragging right gives a negative dx; for example,
        // moving from x 50 to x 53 gives dx -3.
        const int dx = lastMouse_.x() - at.x();
        const int dy = lastMouse_.y() - at.y();
        switch (dragTool_) {
        case ViewTool::Rotate: {
            const Vec3 r = RotatedByDrag(Visual3D::ToVec3(rotate_), dx, dy);
            rotate_.SetAll(r.x, r.y, r.z);
            break;
        }
        case ViewTool::Zoom: {
            const Vec3 z = ZoomedByDrag(Visual3D::ToVec3(zoom_), dx, dy, zoomMin_, zoomMax_);
            zoom_.SetAll(z.x, z.y, z.z);
            break;
        }
        case ViewTool::Scroll: {
            const ScrollOffset o
                = ScrolledByDrag({ zmDXNull().zmDXx(), zmDXNull().zmDXy() }, dx, dy);
            zmDXNull().SetzmDXx(o.x);
            zmDXNull().SetzmDXy(o.y);
            break;
        }
        }
        // Each move during a drag redraws and reports the change, once per mouse event.
        ViewChangedByMouse();
    }
    // The last position is updated even when no drag is running.
    lastMouse_ = at;
}

void TzmDXVisual3D::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mouseControl_) {
        TzmDXVisual2D::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
}

void TzmDXVisual3D::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!mouseControl_) {
        TzmDXVisual2D::mouseDoubleClickEvent(event);
        return;
    }
    // A double click brings back the rotate tool and the reset view.
    tool_ = ViewTool::Rotate;
    ShowToolCursor();
    ResetView();
    ViewChangedByMouse();
}

void TzmDXVisual3D::ViewChangedByMouse()
{
    Redraw();
    // The callback is optional and runs after the redraw.
    if (OnzmDXViewChange)
        OnzmDXViewChange();
}

} // namespace nd
