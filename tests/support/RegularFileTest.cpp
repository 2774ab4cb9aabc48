/*
 * Checks that OpenRegularFile and RegularFileProblem accept only regular files. A real file opens
 * and reads as usual, while a named pipe, a folder, a device and a missing path are each refused
 * with a message saying what the path is, and IniFile::Load follows the same rule.
 */
#include "support/RegularFile.h"
#include "support/IniFile.h"

#include "support/TestFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nd::test {

using ::testing::HasSubstr;

// Were a named pipe opened as a file, these tests would wait for a writer for ever.
TEST(RegularFile, opensARegularFileAndRefusesEverythingElseAtOnceSayingWhatItIs)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "a.ini").string();
    const std::string pipe = (folder.Path() / "pipe").string();
    std::ofstream(file) << "[Section]\nKey=Value\n";
    // The pipe is created but never opened for writing, so any open that waited for a writer would
    // hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Seeded with a non-empty value so the check below proves that a success clears the message
    // rather than leaving it as it was.
    std::string why = "stale";
    const int fd = OpenRegularFile(file, O_RDONLY, why);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(why, "");
    char first = 0;
    EXPECT_EQ(::read(fd, &first, 1), 1) << "reads block as usual";
    EXPECT_EQ(first, '[');
    ::close(fd);

    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        { pipe, "not a regular file: it is a named pipe" },
        { folder.Path().string(), "not a regular file: it is a folder" },
        { "/dev/null", "not a regular file: it is a device" },
        { (folder.Path() / "missing").string(), "No such file or directory" },
    };
    // Each refusal is checked twice: OpenRegularFile must return -1 and fill why, and
    // RegularFileProblem must give the same text for the same path.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OpenRegularFile(c.path, O_RDONLY, why), -1);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(RegularFileProblem(c.path), c.why);
    }
    EXPECT_EQ(RegularFileProblem(file), "");
    EXPECT_TRUE(IniFile::Load(file).has_value());
    // The loader must refuse the pipe as well instead of blocking on it.
    EXPECT_FALSE(IniFile::Load(pipe).has_value());
}

} // namespace nd::test
