/*
 * Checks the two image builders behind the track field: FieldPictureBackground stretches a picture
 * over a given size and, through its last argument, bends it with a BowlLens, while
 * FieldThumbImage draws a thumb disc on black or scales a given picture to the thumb's size.
 * Expected pixels are worked out from the input image and, for the bent case, from the lens's own
 * Inverse.
 */
#include "visual/TrackFieldImages.h"
#include "visual/BowlLens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nd::TrackFieldImagesTest {

TEST(TrackFieldImages, aPictureIsStretchedOverTheFieldAndBentByTheLens)
{
    // Red counts the picture's columns: 64 of them stretched over 256 pixels.
    QImage columns(64, 8, QImage::Format_RGB32);
    // Red holds the column index 0 to 63, so at 64 columns over 256 pixels the flat field at pixel
    // x must read x / 4.
    for (int y = 0; y < columns.height(); ++y)
        for (int x = 0; x < columns.width(); ++x)
            columns.setPixel(x, y, qRgb(x, 0, 0));
    // The two calls differ only in their last argument, 0 for flat and 1 for bent.
    const QImage flat = FieldPictureBackground(columns, QSize(256, 256), 1.0, 0.0);
    const QImage bent = FieldPictureBackground(columns, QSize(256, 256), 1.0, 1.0);
    const BowlLens lens(1.0, 128);
    for (int x : { 0, 40, 100, 127, 160, 255 }) {
        EXPECT_EQ(qRed(flat.pixel(x, 128)), x / 4) << x;
        // On the middle row a drawn pixel shows the column the lens moved there.
        const double dx = x + 0.5 - 128;
        const double r = std::hypot(dx, 0.5);
        // Inverse maps the drawn radius back to the source radius, and scaling dx by that ratio
        // gives the source column in 256-pixel space; at x = 127, dx = -0.5 and r is about 0.707.
        const double from = 128 + dx * lens.Inverse(r) / r;
        // The expectation clamps the source column to the field, and the tolerance of 1 covers the
        // rounding of x / 4.
        EXPECT_NEAR(qRed(bent.pixel(x, 128)), std::clamp(from, 0.0, 255.0) / 4, 1.0) << x;
    }
    EXPECT_NE(bent, flat);
}

TEST(TrackFieldImages, ourThumbsAreDiscsOnBlackAndAPictureIsScaledByNearestPixels)
{
    // An empty picture makes FieldThumbImage draw a 50-pixel disc; true gives the active look and
    // false the inactive one.
    const QImage on = FieldThumbImage({}, true, 50);
    const QImage off = FieldThumbImage({}, false, 50);
    EXPECT_EQ(on.pixel(0, 0), qRgb(0, 0, 0)) << "outside the disc nothing is added";
    EXPECT_EQ(off.pixel(49, 49), qRgb(0, 0, 0));
    EXPECT_GE(qRed(on.pixel(25, 25)), 250) << "the active thumb glows";
    EXPECT_GT(qRed(on.pixel(25, 25)), qBlue(on.pixel(25, 25)));
    const QRgb grey = off.pixel(25, 25);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));
    EXPECT_LT(qRed(grey), 160);

    // Each source pixel must become a 3 by 3 block at size 6, so (5,3) samples source (1,1) and
    // (3,0) samples source (1,0).
    QImage quarters(2, 2, QImage::Format_RGB32);
    quarters.setPixel(0, 0, qRgb(255, 0, 0));
    quarters.setPixel(1, 0, qRgb(0, 255, 0));
    quarters.setPixel(0, 1, qRgb(0, 0, 255));
    quarters.setPixel(1, 1, qRgb(255, 255, 255));
    const QImage scaled = FieldThumbImage(quarters, true, 6);
    EXPECT_EQ(scaled.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(scaled.pixel(3, 0), qRgb(0, 255, 0));
    EXPECT_EQ(scaled.pixel(0, 5), qRgb(0, 0, 255));
    EXPECT_EQ(scaled.pixel(5, 3), qRgb(255, 255, 255));
}

} // namespace nd::TrackFieldImagesTest
