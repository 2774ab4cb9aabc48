// The picture the wallpaper command hands to the desktop: the program folder's own, made from the
// built-in picture when missing, in the user's data folder when the program folder cannot be
// written.
#include "app/window/DesktopWallpaper.h"

#include "app/window/TfBackground.h"
#include "support/TestFolders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace nd {
namespace {

    namespace fs = std::filesystem;

    TEST(DesktopWallpaper, programPictureIsMadeWhereItCanBeWritten)
    {
        const test::ScopedDataFolders folders;
        const fs::path shipped = folders.ProgramFile(kWallpaperFileName);
        EXPECT_EQ(ProgramWallpaperFile(), shipped.string());
        QImage made(QString::fromStdString(shipped.string()), "BMP");
        EXPECT_EQ(made.convertToFormat(QImage::Format_RGB32), BuiltinBackgroundPicture());

        // The user's own picture of that name stays as it is.
        QImage own(4, 4, QImage::Format_RGB32);
        own.fill(Qt::red);
        ASSERT_TRUE(own.save(QString::fromStdString(shipped.string()), "BMP"));
        EXPECT_EQ(ProgramWallpaperFile(), shipped.string());
        EXPECT_EQ(QImage(QString::fromStdString(shipped.string())).size(), QSize(4, 4));

        // A program folder that cannot be written (here: below a file, which even root cannot
        // make a folder of): the picture goes to the user's data folder.
        SetProgramFolder(shipped / "below-a-file");
        EXPECT_EQ(ProgramWallpaperFile(), folders.UserFile(kWallpaperFileName).string());
        EXPECT_TRUE(fs::is_regular_file(folders.UserFile(kWallpaperFileName)));
    }

} // namespace
} // namespace nd
