// TrackFieldImages: the pictures an X/Y field is composed of: its background (a grid, or a
// picture stretched over the field, either bent by the bowl lens) and the default thumbs used
// when no thumb picture is set. Images are made at the screen's device pixel ratio.
// Thread: GUI (QImage work off the GUI thread is allowed too, but the field calls these from its
// paint).
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace nd {

struct FieldBackgroundLook {
    QColor colour;
    QColor lines;
    double bowlDepth = 0.0;
};

// The control colour with n = min(width, height) / 6 lines each way through the middles of n
// equal cells, bent by the bowl lens when the bowl is deeper than 0.
QImage FieldGridBackground(QSize size, qreal dpr, const FieldBackgroundLook& look);

// The picture stretched over the field by nearest pixels, bent by the bowl lens when the bowl is
// deeper than 0.
QImage FieldPictureBackground(const QImage& picture, QSize size, qreal dpr, double bowlDepth);

// A thumb of sizePx device pixels: the picture scaled by nearest pixels, or without a picture our
// own disc: a soft glowing one for the active thumb, a grey one for the inactive. Black is
// transparent, as the thumb is added onto the background.
QImage FieldThumbImage(const QImage& picture, bool active, int sizePx);

} // namespace nd
