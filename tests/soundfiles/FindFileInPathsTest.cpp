/*
 * Exercises FindFileInPaths, which maps a stored sound-file name to a path where that file exists,
 * and SoundFileExists, which tells files apart from folders, missing paths and the empty string.
 * The table test builds the name's own folder, two alternative folders and a program folder. It
 * then asserts the search order: the name's own folder, then the semicolon-separated alternatives
 * in the given order, then the program folder. When nothing matches, the name comes back
 * unchanged.
 */
#include "soundfiles/FindFileInPaths.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // One row: a label printed on failure, the semicolon-separated alternatives, the stored name,
    // and the path expected back.
    struct SearchCase {
        const char* what;
        std::string alternativePath;
        std::string name;
        std::string expected;
    };

    TEST(FindFileInPaths, findsTheFileByNameInItsFolderTheAlternativesAndTheProgramFolder)
    {
        // The program folder is a fresh temporary one for this test, so shipped.wav can be found
        // only there.
        test::ScopedDataFolders folders; // the program folder is a fresh one
        test::TempFolder own, first, second;
        const std::string o = own.Path().string();
        const std::string a = first.Path().string();
        const std::string b = second.Path().string();
        // loop.wav exists in all three folders, so the folder each row expects shows which place
        // the search tried first; only-b.wav exists only in the second alternative.
        for (const auto& path : { own.Path() / "loop.wav", first.Path() / "loop.wav",
                 second.Path() / "loop.wav", second.Path() / "only-b.wav" })
            test::WriteBytes(path, "RIFF");
        folders.WriteProgramFile("shipped.wav", "RIFF");
        const std::string shipped = folders.ProgramFile("shipped.wav").string();

        // Names with Windows drives or backslashes are reduced to their file name before the
        // alternatives are tried, so C:\Sounds\loop.wav resolves to a/loop.wav. Empty entries and
        // Windows entries in the list are skipped. A name found nowhere, one ending in a
        // separator, or one naming a folder comes back unchanged.
        const SearchCase cases[] = {
            { "its own folder first", a + ";" + b, o + "/loop.wav", o + "/loop.wav" },
            { "a Windows path by its file name", a + ";" + b, "C:\\Sounds\\loop.wav",
                a + "/loop.wav" },
            { "alternatives in their order", b + ";" + a, "C:/Sounds/loop.wav", b + "/loop.wav" },
            { "the first alternative holding it", a + ";" + b, "D:\\x\\only-b.wav",
                b + "/only-b.wav" },
            { "a moved folder", a, o + "/gone/loop.wav", a + "/loop.wav" },
            { "a bare file name", a, "loop.wav", a + "/loop.wav" },
            { "a separator is not doubled", a + "/", "C:\\loop.wav", a + "/loop.wav" },
            { "empty and Windows entries are passed over", ";;D:\\Samples;" + a,
                "C:\\Sounds\\loop.wav", a + "/loop.wav" },
            { "the program folder last", a, "C:\\Sounds\\shipped.wav", shipped },
            { "found nowhere: unchanged", a, "C:\\Sounds\\missing.wav", "C:\\Sounds\\missing.wav" },
            { "no file name: unchanged", a, "C:\\Sounds\\", "C:\\Sounds\\" },
            { "a folder is no file", a, o, o },
        };
        for (const SearchCase& c : cases)
            EXPECT_EQ(FindFileInPaths(c.alternativePath, c.name), c.expected) << c.what;
    }

    TEST(FindFileInPaths, onlyFilesCountAsFound)
    {
        test::TempFolder folder;
        test::WriteBytes(folder.Path() / "a.wav", "RIFF");
        // A folder named like a sound file must not count as one.
        std::filesystem::create_directories(folder.Path() / "dir.wav");
        EXPECT_TRUE(SoundFileExists((folder.Path() / "a.wav").string()));
        EXPECT_FALSE(SoundFileExists((folder.Path() / "dir.wav").string()));
        EXPECT_FALSE(SoundFileExists((folder.Path() / "b.wav").string()));
        // An empty path is not a file.
        EXPECT_FALSE(SoundFileExists(""));
    }

} // namespace
} // namespace nd
