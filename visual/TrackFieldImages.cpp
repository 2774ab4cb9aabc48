#include "visual/TrackFieldImages.h"

#include "visual/BowlLens.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace nd {

namespace TrackFieldImages {

    constexpr int kGridCellSide = 6;
    constexpr double kCurveStep = 2.0; // pixels between the points of a bent grid line

    QImage DeviceImage(QSize size, qreal dpr)
    {
        const QSize device(std::max(1, int(std::lround(size.width() * dpr))),
            std::max(1, int(std::lround(size.height() * dpr))));
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        return image;
    }

    BowlLens LensFor(QSize size, double bowlDepth)
    {
        return BowlLens(bowlDepth, std::min(size.width(), size.height()) / 2.0);
    }

    // A point moved radially by the lens about the middle of the field.
    QPointF Bent(const BowlLens& lens, QPointF centre, QPointF p)
    {
        const QPointF d = p - centre;
        const double r = std::hypot(d.x(), d.y());
        if (r <= 0)
            return p;
        return centre + d * (lens.Forward(r) / r);
    }

    QPainterPath BentLine(const BowlLens& lens, QPointF centre, QPointF from, QPointF to)
    {
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        const int steps = std::max(1, int(std::ceil(length / kCurveStep)));
        QPainterPath path(Bent(lens, centre, from));
        for (int i = 1; i <= steps; ++i)
            path.lineTo(Bent(lens, centre, from + (to - from) * (double(i) / steps)));
        return path;
    }

} // namespace TrackFieldImages

QImage FieldGridBackground(QSize size, qreal dpr, const FieldBackgroundLook& look)
{
    using namespace TrackFieldImages;
    QImage image = DeviceImage(size, dpr);
    image.fill(look.colour);
    const int n = std::min(size.width(), size.height()) / kGridCellSide;
    if (n <= 0)
        return image;
    QPainter p(&image);
    p.setPen(QPen(look.lines, 1.0));
    const BowlLens lens = LensFor(size, look.bowlDepth);
    const double w = size.width();
    const double h = size.height();
    const QPointF centre(w / 2.0, h / 2.0);
    if (!lens.IsIdentity())
        p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * w / n;
        const double y = (i + 0.5) * h / n;
        if (lens.IsIdentity()) {
            // Whole pixels, so a straight grid stays one crisp pixel wide.
            p.drawLine(QPointF(std::floor(x) + 0.5, 0), QPointF(std::floor(x) + 0.5, h));
            p.drawLine(QPointF(0, std::floor(y) + 0.5), QPointF(w, std::floor(y) + 0.5));
        } else {
            p.drawPath(BentLine(lens, centre, QPointF(x, 0), QPointF(x, h)));
            p.drawPath(BentLine(lens, centre, QPointF(0, y), QPointF(w, y)));
        }
    }
    return image;
}

QImage FieldPictureBackground(const QImage& picture, QSize size, qreal dpr, double bowlDepth)
{
    using namespace TrackFieldImages;
    QImage image = DeviceImage(size, dpr);
    const QSize device = image.size();
    const QImage stretched = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const BowlLens lens = LensFor(size, bowlDepth);
    if (lens.IsIdentity()) {
        image = stretched;
        image.setDevicePixelRatio(dpr);
        return image;
    }
    // Each drawn pixel takes the picture's pixel the lens moved there, in device pixels.
    const double cx = device.width() / 2.0;
    const double cy = device.height() / 2.0;
    const BowlLens deviceLens = LensFor(device, bowlDepth);
    for (int y = 0; y < device.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < device.width(); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            const double f = r > 0 ? deviceLens.Inverse(r) / r : 1.0;
            const int sx = std::clamp(int(std::floor(cx + dx * f)), 0, device.width() - 1);
            const int sy = std::clamp(int(std::floor(cy + dy * f)), 0, device.height() - 1);
            out[x] = reinterpret_cast<const QRgb*>(stretched.constScanLine(sy))[sx];
        }
    }
    return image;
}

QImage FieldThumbImage(const QImage& picture, bool active, int sizePx)
{
    sizePx = std::max(1, sizePx);
    if (!picture.isNull())
        return picture.scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage thumb(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::black);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(sizePx / 2.0, sizePx / 2.0);
    QRadialGradient disc(centre, sizePx / 2.0);
    if (active) {
        disc.setColorAt(0.0, QColor(255, 250, 225));
        disc.setColorAt(0.35, QColor(255, 190, 70));
        disc.setColorAt(0.75, QColor(150, 60, 10));
        disc.setColorAt(1.0, Qt::black);
    } else {
        disc.setColorAt(0.0, QColor(130, 130, 130));
        disc.setColorAt(0.8, QColor(110, 110, 110));
        disc.setColorAt(1.0, Qt::black);
    }
    p.setBrush(disc);
    p.drawEllipse(centre, sizePx / 2.0, sizePx / 2.0);
    return thumb;
}

} // namespace nd
