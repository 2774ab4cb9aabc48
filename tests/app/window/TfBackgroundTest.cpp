// The background window: the picture placed on its colour, the built-in picture, and the set-up
// from the options (a picture that is gone empties its option; showing follows the option).
#include "app/window/TfBackground.h"

#include "app/TzmNimbuloProps.h"
#include "support/TestFolders.h"
#include "support/WidgetProbes.h"
#include "visual/QtColor.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // A picture of one colour, saved as a bitmap.
    std::string WritePicture(const std::filesystem::path& file, int w, int h, const QColor& c)
    {
        // Filled with one colour, so any of its pixels in a grab shows where the picture was
        // drawn.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(c);
        image.save(QString::fromStdString(file.string()), "BMP");
        return file.string();
    }

    TEST(TfBackground, thePictureSitsOnTheColourAsPlaced)
    {
        const test::TempFolder folder;
        TfBackground window;
        window.resize(200, 100);
        ASSERT_TRUE(window.LoadPicture(WritePicture(folder.Path() / "p.bmp", 40, 20, Qt::red)));
        window.SetColour(clTeal);
        const QColor teal = ToQColor(clTeal);
        struct Case {
            BackgroundPlacement placement;
            QPoint red;
            QPoint teal;
        };
        // The picture is 40 by 20 in a 200 by 100 window. Centred, it spans x 80 to 120 and y 40
        // to 60, so (100, 50) is red and (5, 5) teal. Stretched covers everything, and tiled fits
        // exactly five by five tiles, so neither leaves any teal.
        const Case cases[] = {
            { BackgroundPlacement::TopLeft, { 5, 5 }, { 100, 50 } },
            { BackgroundPlacement::Centred, { 100, 50 }, { 5, 5 } },
            { BackgroundPlacement::Stretched, { 195, 95 }, { -1, -1 } },
            { BackgroundPlacement::Tiled, { 165, 85 }, { -1, -1 } },
        };
        for (const Case& c : cases) {
            window.SetPlacement(c.placement);
            const QImage image = test::Grab(window);
            EXPECT_TRUE(test::PixelIs(image, c.red.x(), c.red.y(), Qt::red))
                << static_cast<int>(c.placement);
            // A negative teal point means no teal pixel may appear anywhere in the grab.
            if (c.teal.x() >= 0)
                EXPECT_TRUE(test::PixelIs(image, c.teal.x(), c.teal.y(), teal))
                    << static_cast<int>(c.placement);
            else
                EXPECT_EQ(test::CountPixels(image, image.rect(), teal), 0)
                    << static_cast<int>(c.placement);
        }
        // A failed load returns false and keeps the picture loaded before.
        EXPECT_FALSE(window.LoadPicture((folder.Path() / "missing.bmp").string()));
        EXPECT_FALSE(window.ShowsBuiltinPicture()) << "the loaded picture stays";
    }

    TEST(TfBackground, builtinPictureIsTheSameEachTimeAndNotBlank)
    {
        const QImage a = BuiltinBackgroundPicture();
        EXPECT_EQ(a, BuiltinBackgroundPicture());
        EXPECT_GT(a.width(), 0);
        const int black = test::CountPixels(a, a.rect(), Qt::black);
        // More than a quarter black but not all of it.
        EXPECT_GT(black, a.width() * a.height() / 4) << "mostly dark, the window stands out";
        EXPECT_LT(black, a.width() * a.height()) << "grains drawn";
    }

    TEST(TfBackground, applyFromTheOptions)
    {
        const test::TempFolder folder;
        TzmNimbuloProps options(nullptr);
        TfBackground window;
        QWidget mainWindow;
        int fieldPictures = 0;
        // Counts how often ApplyBackground calls the callback it was given.
        const auto field = [&] { ++fieldPictures; };

        options.SetzmBackgroundFilename((folder.Path() / "gone.bmp").string());
        // Style 1 is expected to give the centred placement.
        options.SetzmBackgroundStyle(1);
        options.SetzmBackgroundColor(clMaroon);
        options.SetzmBackgroundShow(false);
        ApplyBackground(options, window, &mainWindow, field);
        EXPECT_EQ(options.zmBackgroundFilename(), "") << "a picture that is gone is forgotten";
        EXPECT_TRUE(window.ShowsBuiltinPicture());
        EXPECT_EQ(window.Placement(), BackgroundPlacement::Centred);
        EXPECT_EQ(window.Colour(), clMaroon);
        EXPECT_FALSE(window.isVisible());
        // The first apply is expected to call the callback once.
        EXPECT_EQ(fieldPictures, 1);

        // A file that is no picture is no picture either.
        test::WriteBytes(folder.Path() / "text.bmp", "not a picture");
        options.SetzmBackgroundFilename((folder.Path() / "text.bmp").string());
        ApplyBackground(options, window, &mainWindow, field);
        EXPECT_EQ(options.zmBackgroundFilename(), "");

        const std::string picture = WritePicture(folder.Path() / "p.bmp", 8, 8, Qt::red);
        options.SetzmBackgroundFilename(picture);
        options.SetzmBackgroundShow(true);
        // Showing now that the option is on; a null callback is accepted.
        ApplyBackground(options, window, &mainWindow, nullptr);
        EXPECT_EQ(options.zmBackgroundFilename(), picture);
        EXPECT_FALSE(window.ShowsBuiltinPicture());
        EXPECT_TRUE(window.isVisible());
        options.SetzmBackgroundShow(false);
        // A null main window is accepted too, and the window follows the option and hides.
        ApplyBackground(options, window, nullptr, nullptr);
        EXPECT_FALSE(window.isVisible());
    }

} // namespace
} // namespace nd
