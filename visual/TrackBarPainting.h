// TrackBarPainting: the small drawing steps the sliders and their buttons share: a back buffer
// sized for the screen's pixel ratio, one-pixel 3D frames and lines across a groove.
// Thread: GUI.
#pragma once

#include "engine/TColor.h"
#include "visual/QtColor.h"
#include "visual/TrackBarGeometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace nd {

inline QRect ToQRect(const TrackRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A buffer of the widget's size in device pixels, drawn on in widget coordinates, so HiDPI
// screens get sharp edges.
inline QImage NewBackBuffer(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

inline void FillTrackRect(QPainter& p, const TrackRect& r, TColor c)
{
    p.fillRect(ToQRect(r), ToQColor(c));
}

// One pixel inside r: top and left in topLeft, bottom and right in bottomRight.
inline void Frame3D(QPainter& p, const QRect& r, TColor topLeft, TColor bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QColor light = ToQColor(topLeft);
    const QColor dark = ToQColor(bottomRight);
    p.fillRect(r.left(), r.top(), r.width(), 1, light);
    p.fillRect(r.left(), r.top(), 1, r.height(), light);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, dark);
    p.fillRect(r.right(), r.top(), 1, r.height(), dark);
}

// The line across r at offset i along it (down an upright groove, right along a lying one).
inline void DrawAcross(QPainter& p, const TrackRect& r, int i, bool vertical, TColor c)
{
    if (vertical)
        p.fillRect(r.left, r.top + i, r.right - r.left, 1, ToQColor(c));
    else
        p.fillRect(r.left + i, r.top, 1, r.bottom - r.top, ToQColor(c));
}

} // namespace nd
