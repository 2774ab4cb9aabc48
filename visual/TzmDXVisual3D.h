// TzmDXVisual3D: the base of the 3D views: a view matrix from zoom, base scale and rotations, the
// projection of world points with the depth axis drawn diagonally, three axes with ticks and
// labels, an auto-scale that fits the content, a self-rotation on the GUI tick, mouse control
// (left drag rotates, zooms or scrolls by the tool; right click cycles the tool; double click
// resets) and drawing primitives in world coordinates.
// Thread: GUI.
#pragma once

#include "visual/TDXPoints.h"
#include "visual/TzmDXVisual2D.h"
#include "visual/ViewAnimation.h"
#include "visual/ViewAxes.h"
#include "visual/ViewMouseTools.h"
#include "visual/ViewProjection.h"

#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QMouseEvent;
class QPainter;

namespace nd {

inline constexpr int kVisual3DDefaultSize = 200;
inline constexpr double kVisual3DDefaultBaseScale = 15.0;
inline constexpr double kViewZoomMin = 0.0001;
inline constexpr double kViewZoomMax = 100000.0;
// Bytes SaveView writes for a 3D view: the scroll offset, the rotation and the zoom.
inline constexpr int kVisual3DViewBytes = 64;

class TzmDXVisual3D : public TzmDXVisual2D {
public:
    explicit TzmDXVisual3D(Component* owner = nullptr, QWidget* parent = nullptr);

    // Axes: where each starts, its tick spacing in world units, its tick count (0 hides it), the
    // half size of a tick cross in pixels and the decimals of its labels (negative: none).
    TDXPoint3DDouble& zmDXXYZStart() { return xyzStart_; }
    TDXPoint3DDouble& zmDXXYZScale() { return xyzScale_; }
    TDXPoint3DInt& zmDXXYZCount() { return xyzCount_; }
    TDXPoint3DInt& zmDXXYZScaleSize() { return xyzScaleSize_; }
    TDXPoint3DInt& zmDXXYZScaleRound() { return xyzScaleRound_; }
    // Axis titles and the unit written after each tick label.
    TDXPoint3DString& zmDXXYZText() { return xyzText_; }
    TDXPoint3DString& zmDXXYZUnit() { return xyzUnit_; }
    // Base rotation (degrees) and base scale; the user's rotation (degrees) and zoom on top.
    TDXPoint3DDouble& zmDXResetRotate() { return resetRotate_; }
    TDXPoint3DDouble& zmDXResetScale() { return resetScale_; }
    TDXPoint3DDouble& zmDXRotate() { return rotate_; }
    // The user's zoom per axis (hides the 2D plot scale, which a 3D view does not use).
    TDXPoint3DDouble& zmDXScale() { return zoom_; }
    const TDXPoint3DDouble& zmDXScale() const { return zoom_; }
    double zmDXScaleMin() const { return zoomMin_; }
    void SetzmDXScaleMin(double zoom) { zoomMin_ = zoom; }
    double zmDXScaleMax() const { return zoomMax_; }
    void SetzmDXScaleMax(double zoom) { zoomMax_ = zoom; }

    // Per axis the auto-scale's hold time in paints (negative: not auto-scaled); a change
    // forgets the measured maxima.
    TDXPoint3DInt& zmDXAutoScale() { return autoScaleHold_; }
    bool zmDXAutoScaleOn() const { return projection_.AutoScaleOn(); }
    void SetzmDXAutoScaleOn(bool on);

    // Self-rotation by zmDXAnimateSpeed degrees per GUI tick (while the view follows the timer);
    // switching it either way returns the view to its stored rotation.
    bool zmDXAnimate() const { return animate_; }
    void SetzmDXAnimate(bool on);
    double zmDXAnimateSpeed() const { return animation_.Speed(); }
    void SetzmDXAnimateSpeed(double degreesPerTick) { animation_.SetSpeed(degreesPerTick); }

    // Mouse rotate/zoom/scroll; also shows the tool's cursor (the default cursor when off).
    bool zmDXMouseControl() const { return mouseControl_; }
    void SetzmDXMouseControl(bool on);
    ViewTool Tool() const { return tool_; }
    // The cursor number shown: the tool's while mouse control is on, 0 otherwise.
    int ToolCursorNumber() const { return mouseControl_ ? CursorNumber(tool_) : 0; }

    // Fired after every mouse change of the view.
    std::function<void()> OnzmDXViewChange;

    // The screen point (inner area) of a world point; content points feed the auto-scale.
    ScreenPoint Project(const Vec3& p);
    // The world point (view depth 0) under a point of the control.
    Vec3 Unproject(QPoint controlPoint);
    const Matrix3& ViewMatrix() const { return projection_.Matrix(); }
    // Scroll, rotation and zoom back home.
    void ResetView();

    // While set, projected points are overlays (axes, marks): scaled, but not measured.
    void SetOverlay(bool overlay) { projection_.SetOverlay(overlay); }
    bool Overlay() const { return projection_.Overlay(); }
    // The auto-scale per axis: factors and the tracked maxima (subclasses may set these).
    ViewAutoScale& AutoScale() { return projection_.AutoScale(); }
    // The end point of each axis as last drawn.
    const Vec3& AxisEnd(int axis) const { return axisEnds_[std::size_t(axis)]; }

    // Drawing primitives in world coordinates, with the painter's pen and brush.
    void Line3D(QPainter& painter, const Vec3& a, const Vec3& b);
    void Polygon3D(QPainter& painter, const std::vector<Vec3>& points, bool closed, bool filled);
    void Cross3D(QPainter& painter, const Vec3& p, int size);
    void Dash3D(QPainter& painter, const Vec3& p, int size);
    void LeftTriangle3D(QPainter& painter, const Vec3& p, int size);
    void Text3D(QPainter& painter, const Vec3& p, bool centred, const QString& text, QPoint offset);
    // A disc of radius r in the brush, and percent of it filled clockwise from twelve o'clock in
    // the pen colour.
    void Pie3D(QPainter& painter, const Vec3& p, double percent, int radius);
    void Rect3D(QPainter& painter, const Vec3& centre, bool filled, const Vec3& rotation,
        const Vec3& scale);
    void Triangle3D(QPainter& painter, const Vec3& centre, bool filled, const Vec3& rotation,
        const Vec3& scale);
    void Cube3D(QPainter& painter, const Vec3& centre, const Vec3& rotation, const Vec3& scale);
    // steps: points per half turn.
    void Circle3D(QPainter& painter, const Vec3& centre, bool filled, int steps,
        const Vec3& rotation, const Vec3& radii);
    void Ball3D(QPainter& painter, const Vec3& centre, int steps, const Vec3& radii);

    // The axes, then OnzmDXPaintBuffered, then the auto-scale update; subclasses call this first
    // and draw their content after it.
    void PaintContent(QPainter& painter) override;
    // Animation step and redraw while animating, else as the 2D view.
    void TimerStep() override;
    // Rebuilds the view matrix, then refreshes.
    void SettingsChanged() override;
    // Scroll offset, rotation and zoom: eight doubles. Loading reads all of them before it
    // changes anything, so a short or damaged stream leaves the view as it was.
    void SaveView(Stream& s) override;
    void LoadView(Stream& s) override;
    void AddViewSize(int& size) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void RebuildMatrix();
    void SyncOrigin();
    void ShowToolCursor();
    void PaintAxes(QPainter& painter);
    void UpdateAutoScale();
    void ViewChangedByMouse();
    QPoint ScreenOf(const Vec3& p);

    TDXPoint3DDouble xyzStart_ { 0, 0, 0 };
    TDXPoint3DDouble xyzScale_ { 1, 1, 1 };
    TDXPoint3DInt xyzCount_ { 5, 5, 5 };
    TDXPoint3DInt xyzScaleSize_ { 2, 2, 2 };
    TDXPoint3DInt xyzScaleRound_ { 0, 0, 0 };
    TDXPoint3DString xyzText_ { "x", "y", "z" };
    TDXPoint3DString xyzUnit_;
    TDXPoint3DDouble resetRotate_ { 0, 0, 0 };
    TDXPoint3DDouble resetScale_ { kVisual3DDefaultBaseScale, kVisual3DDefaultBaseScale,
        kVisual3DDefaultBaseScale };
    TDXPoint3DDouble rotate_ { 0, 0, 0 };
    TDXPoint3DDouble zoom_ { 1, 1, 1 };
    TDXPoint3DInt autoScaleHold_ { -1, -1, -1 };
    double zoomMin_ = kViewZoomMin;
    double zoomMax_ = kViewZoomMax;
    bool animate_ = false;
    bool mouseControl_ = true;

    ViewProjection projection_;
    ViewAnimation animation_;
    std::array<Vec3, 3> axisEnds_ {};
    ViewTool tool_ = ViewTool::Rotate;
    bool dragging_ = false;
    ViewTool dragTool_ = ViewTool::Rotate;
    QPoint lastMouse_;
};

} // namespace nd
