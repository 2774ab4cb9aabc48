/*
 * Renders an X/Y field's pictures as premultiplied ARGB images sized in device pixels. Both
 * backgrounds use a BowlLens built from the bowl depth and half the field's smaller side. The grid
 * pushes each of its points forward through the lens. The picture background instead walks the
 * output pixels and samples the source through the lens inverse. Default thumbs are discs coloured
 * by interpolating a table of stops by the distance from their middle.
 */
#include "visual/TrackFieldImages.h"

#include "visual/BowlLens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nd {

namespace TrackFieldImages {

    constexpr int kGridCellSide = 6;
    constexpr double kCurveStep = 2.0; // pixels between the points of a bent grid line

    QImage DeviceImage(QSize size, qreal dpr)
    {
        // Rounded and held at 1 pixel or more each way, so an empty or tiny field still gets a
        // valid image; e.g. 100 x 50 at ratio 1.5 gives 150 x 75.
        const QSize device(std::max(1, int(std::lround(size.width() * dpr))),
            std::max(1, int(std::lround(size.height() * dpr))));
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        return image;
    }

    BowlLens LensFor(QSize size, double bowlDepth)
    {
        // The grid passes its logical size and the picture background its device size, so the lens
        // radius is in the units each one draws in.
        return BowlLens(bowlDepth, std::min(size.width(), size.height()) / 2.0);
    }

    // A point moved radially by the lens about the middle of the field.
    QPointF Bent(const BowlLens& lens, QPointF centre, QPointF p)
    {
        const QPointF d = p - centre;
        const double r = std::hypot(d.x(), d.y());
        if (r <= 0)
            return p;
        // Scaling the offset by Forward(r) / r keeps the direction and changes only the distance;
        // the centre is returned as is, avoiding a division by 0.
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

    // A disc's colour from the middle (0) to the rim (1); black outside, so the added thumb
    // leaves the field untouched there.
    struct GlowStop {
        double at;
        int red, green, blue;
    };
    constexpr GlowStop kGlowingDisc[] = {
        { 0.0, 255, 250, 225 },
        { 0.35, 255, 190, 70 },
        { 0.75, 150, 60, 10 },
        { 1.0, 0, 0, 0 },
    };
    constexpr GlowStop kGreyDisc[] = {
        { 0.0, 130, 130, 130 },
        { 0.8, 110, 110, 110 },
        { 1.0, 0, 0, 0 },
    };

    // Finds the first stop at or beyond u and mixes linearly from the stop before it; e.g. u = 0.5
    // on the glowing disc lies between 0.35 and 0.75, k = 0.375, giving about (216, 141, 48).
    template <std::size_t N> QRgb Glow(const GlowStop (&stops)[N], double u)
    {
        if (u >= 1.0)
            return qRgb(0, 0, 0);
        for (std::size_t i = 1; i < N; ++i) {
            if (u > stops[i].at)
                continue;
            const GlowStop& a = stops[i - 1];
            const GlowStop& b = stops[i];
            const double k = (u - a.at) / (b.at - a.at);
            const auto mix
                = [k](int from, int to) { return int(std::lround(from + (to - from) * k)); };
            return qRgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
        }
        return qRgb(0, 0, 0);
    }

} // namespace TrackFieldImages

QImage FieldGridBackground(QSize size, qreal dpr, const FieldBackgroundLook& look)
{
    using namespace TrackFieldImages;
    QImage image = DeviceImage(size, dpr);
    image.fill(look.colour);
    // A 200 x 120 field gives 120 / 6 = 20 lines each way, 10 pixels apart horizontally with the
    // first at x = 5.
    const int n = std::min(size.width(), size.height()) / kGridCellSide;
    if (n <= 0)
        return image;
    QPainter p(&image);
    p.setPen(QPen(look.lines, 1.0));
    const BowlLens lens = LensFor(size, look.bowlDepth);
    const double w = size.width();
    const double h = size.height();
    const QPointF centre(w / 2.0, h / 2.0);
    // Antialiasing is turned on only for bent lines; straight ones are drawn on pixel centres
    // instead.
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
    // Converted so that each scan line can be read as QRgb values in the same format as the
    // output.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    // Stretched over the field by nearest pixels and bent in the same pass: each drawn pixel
    // takes the picture's pixel the lens moved there (in device pixels).
    const BowlLens lens = LensFor(image.size(), bowlDepth);
    // Ratios from device pixels of the output to pixels of the source, so the picture covers the
    // whole field whatever its size.
    const double toSourceX = double(source.width()) / w;
    const double toSourceY = double(source.height()) / h;
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            // The inverse lens gives the radius whose content the lens moves to this pixel; the
            // exact centre keeps factor 1.
            const double f = r > 0 ? lens.Inverse(r) / r : 1.0;
            const int sx = std::clamp(int((cx + dx * f) * toSourceX), 0, source.width() - 1);
            const int sy = std::clamp(int((cy + dy * f) * toSourceY), 0, source.height() - 1);
            out[x] = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
        }
    }
    return image;
}

QImage FieldThumbImage(const QImage& picture, bool active, int sizePx)
{
    using namespace TrackFieldImages;
    // Held at 1 pixel or more so the image and the sampling divisions below are never empty.
    sizePx = std::max(1, sizePx);
    QImage thumb(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull()) {
        const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < sizePx; ++y) {
            const auto* in
                = reinterpret_cast<const QRgb*>(source.constScanLine(y * source.height() / sizePx));
            auto* out = reinterpret_cast<QRgb*>(thumb.scanLine(y));
            for (int x = 0; x < sizePx; ++x)
                out[x] = in[x * source.width() / sizePx];
        }
        return thumb;
    }
    const double radius = sizePx / 2.0;
    for (int y = 0; y < sizePx; ++y) {
        auto* out = reinterpret_cast<QRgb*>(thumb.scanLine(y));
        for (int x = 0; x < sizePx; ++x) {
            // u is the distance from the disc centre in radii, so the corners exceed 1 and come
            // out black.
            const double u = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
            out[x] = active ? Glow(kGlowingDisc, u) : Glow(kGreyDisc, u);
        }
    }
    return thumb;
}

} // namespace nd
