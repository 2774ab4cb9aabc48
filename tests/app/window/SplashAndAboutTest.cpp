// The splash window and the about box: what they say and where they show.
#include "app/window/TfAbout.h"
#include "app/window/TfSplash.h"
#include "app/window/VaporPicture.h"

#include "app/ProgramIdentity.h"
#include "support/WidgetProbes.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(SplashWindow, showsBorderlessInTheMiddleOfTheScreenOnTheProgramsStripes)
    {
        TfSplash splash;
        splash.ShowNow();
        EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(splash.isVisible());
        const QRect screen = splash.screen()->availableGeometry();
        // Centred on the screen's available area within 2 pixels, measured as the sum of the x and
        // y offsets.
        EXPECT_LE((splash.frameGeometry().center() - screen.center()).manhattanLength(), 2);
        // The top right corner is left to the background: odd rows in its colour, even ones black.
        const QImage image = Grab(splash);
        const int x = image.width() - 1;
        EXPECT_TRUE(PixelIs(image, x, 1, kProgramBackground));
        EXPECT_TRUE(PixelIs(image, x, 2, Qt::black));
        EXPECT_TRUE(PixelIs(image, x, 3, kProgramBackground));
        // The version line spaces out the word "version" and continues with the program's version.
        EXPECT_TRUE(TfSplash::VersionLine().startsWith(
            QStringLiteral(" v e r s i o n ") + QString::fromUtf8(kProgramVersion.data())));
    }

    TEST(SplashWindow, thePictureIsTheSameEveryTimeAndHasItsCloud)
    {
        const QImage first = VaporPicture(QSize(200, 100));
        // Two pictures of the same size are equal pixel for pixel.
        EXPECT_EQ(first, VaporPicture(QSize(200, 100)));
        // Grains brighten rows the stripes alone leave dark.
        int bright = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                bright += qGray(first.pixel(x, y)) > 100 ? 1 : 0;
        // More than 200 of the 20000 pixels must be brighter than grey level 100.
        EXPECT_GT(bright, 200);
    }

    TEST(AboutBox, namesTheProgramItsVersionAndSubtitleAndClosesWithOk)
    {
        TfAbout about;
        about.show();
        QStringList lines;
        for (const char* name : { "lTitle", "lVersion", "lSubtitle" })
            lines << about.findChild<QLabel*>(name)->text();
        EXPECT_EQ(lines,
            (QStringList {
                "Nimbulo-Dovo!", "Version 3.21d", "multichannel real-time vapor synthesizer" }));
        // Ok both hides the box and accepts it.
        QTest::mouseClick(&about.bOk(), Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }

} // namespace
} // namespace nd::test
