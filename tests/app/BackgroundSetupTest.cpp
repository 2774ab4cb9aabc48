// The background window's set-up from the options: placement, colour, the user's picture and a
// picture that is gone.
#include "app/BackgroundSetup.h"

#include "app/TzmNimbuloProps.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    TEST(BackgroundSetup, decisionTable)
    {
        // exists is what the injected check reports for file; optionAfter is the background file
        // option after the decision.
        struct Case {
            int style;
            const char* file;
            bool exists;
            bool show;
            BackgroundSetup expected;
            const char* optionAfter;
        };
        // Styles 0 to 3 give top-left, centred, stretched and tiled, and any other style, such as
        // 9 or -1, gives tiled. Colour and show pass through unchanged.
        const Case cases[] = {
            { 3, "", false, true, { BackgroundPlacement::Tiled, clTeal, "", true }, "" },
            { 0, "/p/back.bmp", true, true,
                { BackgroundPlacement::TopLeft, clTeal, "/p/back.bmp", true }, "/p/back.bmp" },
            // A picture that is gone empties its option; the built-in picture stays.
            { 1, "/p/gone.bmp", false, true, { BackgroundPlacement::Centred, clTeal, "", true },
                "" },
            { 2, "/p/back.bmp", true, false,
                { BackgroundPlacement::Stretched, clTeal, "/p/back.bmp", false }, "/p/back.bmp" },
            { 9, "", false, true, { BackgroundPlacement::Tiled, clTeal, "", true }, "" },
            { -1, "", false, true, { BackgroundPlacement::Tiled, clTeal, "", true }, "" },
        };
        for (const Case& c : cases) {
            TzmNimbuloProps options(nullptr);
            options.SetzmBackgroundStyle(c.style);
            options.SetzmBackgroundColor(clTeal);
            options.SetzmBackgroundFilename(c.file);
            options.SetzmBackgroundShow(c.show);
            int asked = 0;
            // The existence check is injected, so no real file is needed. Counting the calls shows
            // it is asked only for a non-empty name, and only with that exact name.
            const BackgroundSetup setup = DecideBackground(options, [&](const std::string& f) {
                ++asked;
                EXPECT_EQ(f, c.file);
                return c.exists;
            });
            EXPECT_EQ(setup, c.expected) << c.style << " " << c.file;
            // A missing picture also clears the stored option; an existing one keeps it.
            EXPECT_EQ(options.zmBackgroundFilename(), c.optionAfter) << c.file;
            EXPECT_EQ(asked, *c.file ? 1 : 0) << "an empty name is not looked for";
        }
    }

    TEST(BackgroundSetup, aPictureIsAFileNotAFolder)
    {
        // A real temporary folder, so PictureFileExists is tested against an actual file, a
        // folder, a missing path and an empty name.
        const test::TempFolder folder;
        const auto file = folder.Path() / "back.bmp";
        // Only the two bytes "BM" are written: existence is what counts, not a readable picture.
        test::WriteBytes(file, "BM");
        EXPECT_TRUE(PictureFileExists(file.string()));
        EXPECT_FALSE(PictureFileExists(folder.Path().string()));
        EXPECT_FALSE(PictureFileExists((folder.Path() / "missing.bmp").string()));
        EXPECT_FALSE(PictureFileExists(""));
    }

    TEST(BackgroundSetup, pictureRectsForEachPlacement)
    {
        using P = BackgroundPlacement;
        using Rects = std::vector<PictureRect>;
        struct Case {
            P placement;
            int pw, ph, w, h;
            Rects rects;
        };
        // Centred offsets are half the leftover space, (300 - 100) / 2 = 100 and (200 - 50) / 2 =
        // 75, and go negative for a larger picture, (300 - 400) / 2 = -50. Tiling 250 x 60 with
        // 100 x 50 tiles takes columns 0, 100, 200 and rows 0, 50, partly hidden ones included. A
        // zero picture or window dimension yields no rectangles.
        const Case cases[] = {
            { P::TopLeft, 100, 50, 300, 200, { { 0, 0, 100, 50 } } },
            { P::Centred, 100, 50, 300, 200, { { 100, 75, 100, 50 } } },
            // A picture larger than the window is centred all the same: its middle shows.
            { P::Centred, 400, 300, 300, 200, { { -50, -50, 400, 300 } } },
            { P::Stretched, 100, 50, 300, 200, { { 0, 0, 300, 200 } } },
            { P::Tiled, 100, 50, 250, 60,
                { { 0, 0, 100, 50 }, { 100, 0, 100, 50 }, { 200, 0, 100, 50 }, { 0, 50, 100, 50 },
                    { 100, 50, 100, 50 }, { 200, 50, 100, 50 } } },
            { P::Tiled, 0, 50, 250, 60, {} },
            { P::Stretched, 100, 50, 0, 60, {} },
        };
        // The message names the placement and picture size of a failing case.
        for (const Case& c : cases)
            EXPECT_EQ(PlacePicture(c.placement, c.pw, c.ph, c.w, c.h), c.rects)
                << static_cast<int>(c.placement) << " " << c.pw << "x" << c.ph;
    }

} // namespace
} // namespace nd
