// Probes for widget tests: what a performer sees (the grabbed picture) and the GUI tick a hub
// gives its controls.
// Thread: GUI (tests).
#pragma once

#include "engine/TDXMsg.h"
#include "engine/TzmDXMessager.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <utility>

namespace nd::test {

// The widget as it would appear on screen, one pixel per device pixel.
inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool PixelIs(const QImage& image, int x, int y, const QColor& color)
{
    return image.valid(x, y) && image.pixelColor(x, y).rgb() == color.rgb();
}

// The first and last row of column x in that colour; (-1, -1) when none is.
inline std::pair<int, int> ColumnSpan(const QImage& image, int x, const QColor& color)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (PixelIs(image, x, y, color)) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return { first, last };
}

// How many pixels of the rectangle have that colour.
inline int CountPixels(const QImage& image, const QRect& area, const QColor& color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += PixelIs(image, x, y, color) ? 1 : 0;
    return n;
}

// One GUI tick, as the program's timer broadcasts it to every member of the hub.
inline void BroadcastTick(TzmDXMessager& hub)
{
    TDXMsg tick = MakeMsg("M_Timer1");
    hub.Broadcast(nullptr, "ALL", tick);
}

} // namespace nd::test
