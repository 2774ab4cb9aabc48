/*
 * Draws the program picture: black and kProgramBackground rows alternate, then 700 soft round
 * grains are painted over them with positions, sizes and colours taken from PictureRandom, whose
 * fixed seed makes each call return identical pixels.
 */
#include "app/window/VaporPicture.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace nd {
namespace VaporPictureFile {

    constexpr int kGrains = 700;
    const QColor kGrainColors[] = { QColor(0, 255, 255), QColor(0, 128, 128), QColor(120, 160, 255),
        QColor(230, 230, 255) };

    // A small fixed random sequence, so the picture never changes.
    class PictureRandom {
    public:
        double Next()
        {
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            // The top 53 bits divided by 2^53 give a double in [0, 1).
            return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
        }
        // Roughly normal: the mean of four uniform draws, centred.
        double Bell() { return (Next() + Next() + Next() + Next()) / 2.0 - 1.0; }

    private:
        std::uint64_t state_ = 0x5eed2adc402bULL;
    };

} // namespace VaporPictureFile

using namespace VaporPictureFile;

QImage VaporPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); ++y) {
        // Row 0 is black, row 1 the background colour, and so on.
        painter.setPen(y % 2 ? kProgramBackground : QColor(Qt::black));
        painter.drawLine(0, y, size.width() - 1, y);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double w = size.width();
    const double h = size.height();
    PictureRandom random;
    for (int i = 0; i < kGrains; ++i) {
        // The cloud rises from the lower left and spreads to the right like vapour.
        const double along = random.Next();
        const double x = w * (0.08 + 0.84 * along) + w * 0.05 * random.Bell();
        const double centreY
            = h * (0.72 - 0.3 * along + 0.08 * std::sin(along * 2.0 * std::numbers::pi * 1.5));
        // Bell lies in [-1, 1), so the vertical spread widens from 0.06h on the left to 0.22h on
        // the right.
        const double y = centreY + h * (0.06 + 0.16 * along) * random.Bell();
        // The product of two draws favours small grains; the radius stays within [1, 6).
        const double radius = 1.0 + 5.0 * random.Next() * random.Next();
        QColor color = kGrainColors[i % std::size(kGrainColors)];
        QRadialGradient glow(QPointF(x, y), radius * 2.5);
        color.setAlpha(150);
        glow.setColorAt(0.0, color);
        color.setAlpha(0);
        glow.setColorAt(1.0, color);
        painter.setBrush(glow);
        painter.drawEllipse(QPointF(x, y), radius * 2.5, radius * 2.5);
    }
    return image;
}

} // namespace nd
