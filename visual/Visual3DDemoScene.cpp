/*
 * ShowDemoScene configures a bare 3D view and installs a buffered-paint callback. On each paint,
 * the callback hands the painter to PaintScene. PaintScene sets pen and brush before each group of
 * shapes; both carry over to later calls. So the cube, circle and triangle are still drawn with
 * the brush set for the rectangle.
 */
#include "visual/Visual3DDemoScene.h"

#include "visual/QtColor.h"
#include "visual/TzmDXVisual3D.h"

#include <QPainter>

namespace nd {

namespace Visual3DDemoScene {

    void PaintScene(TzmDXVisual3D& view, QPainter& painter)
    {
        // Cleared first so the balls are drawn with no fill.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(ToQColor(view.zmDXColor2()));
        view.Ball3D(painter, { 2, 2, 0 }, 8, { 1.5, 1.5, 1.5 });
        view.Ball3D(painter, { -2.5, -1, 2 }, 5, { 0.8, 0.8, 0.8 });

        painter.setPen(ToQColor(view.zmDXColor1()));
        painter.setBrush(ToQColor(view.zmDXColor1Back()));
        view.Rect3D(painter, { 2, -2, 0 }, true, { 0, 0, 20 }, { 3, 2, 1 });

        // Only the pen changes here; the brush from the rectangle stays set.
        painter.setPen(QColor(Qt::yellow));
        view.Cube3D(painter, { -2, 2, 1 }, { 0, 30, 0 }, { 2, 2, 2 });

        painter.setPen(QColor(Qt::white));
        view.Circle3D(painter, { 0, -3, 2 }, false, 12, { 60, 0, 0 }, { 1.5, 1.5, 1.5 });
        view.Triangle3D(painter, { -3, -3, -1 }, false, { 0, 0, 90 }, { 1.5, 1.5, 1 });

        // The pie gets its own pen and brush, both still in force when it is drawn.
        painter.setPen(QColor(Qt::green));
        painter.setBrush(ToQColor(view.zmDXColor2Back()));
        view.Pie3D(painter, { 4, 4, 0 }, 30, 10);
    }

} // namespace Visual3DDemoScene

void ShowDemoScene(TzmDXVisual3D& view)
{
    view.zmDXResetRotate().SetAll(-20, 30, 0);
    view.zmDXXYZCount().SetzmDXx(4);
    view.zmDXXYZCount().SetzmDXy(4);
    view.zmDXXYZCount().SetzmDXz(4);
    view.SetzmDXAnimateSpeed(0.5);
    view.SetzmDXAnimate(true);
    view.SetzmDXUpDateOnTimer(true);
    // The lambda captures the view by reference and is stored on that same view, so it cannot
    // outlive the view it draws.
    view.OnzmDXPaintBuffered
        = [&view](QPainter& painter) { Visual3DDemoScene::PaintScene(view, painter); };
}

} // namespace nd
