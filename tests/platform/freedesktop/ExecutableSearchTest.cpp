// Finding programs in PATH: only absolute folders, only regular executable files.
#include "platform/freedesktop/ExecutableSearch.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nd::test {
namespace {

    // Writes a one-line shell script with mode 0755 or 0644; searches must pass over the file
    // without the execute bits.
    void WriteProgram(const std::filesystem::path& file, bool executable)
    {
        WriteBytes(file, "#!/bin/sh\n");
        ::chmod(file.c_str(), executable ? 0755 : 0644);
    }

    TEST(ExecutableSearch, takesTheFirstExecutableFileInAnAbsoluteFolder)
    {
        // Four folders: plain holds a non-executable tool, folder holds a directory named tool,
        // and first and second hold executable ones.
        TempFolder temp;
        const auto& t = temp.Path();
        WriteProgram(t / "plain" / "tool", false);
        std::filesystem::create_directories(t / "folder" / "tool");
        WriteProgram(t / "first" / "tool", true);
        WriteProgram(t / "second" / "tool", true);
        const std::string plain = (t / "plain").string();
        const std::string folder = (t / "folder").string();
        const std::string first = (t / "first").string();
        const std::string second = (t / "second").string();

        // The current folder holds a "tool" too: relative and empty entries must not find it.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(t / "first");
        struct Case {
            std::string name;
            std::string searchPath;
            std::optional<std::filesystem::path> found;
        };
        // Folder order decides between two executables, and a file without execute bits or a
        // directory named tool is passed over. A name with a slash, an empty name, a missing
        // program or an empty PATH finds nothing.
        const Case cases[] = {
            { "tool", first + ":" + second, t / "first" / "tool" },
            { "tool", plain + ":" + folder + ":" + second, t / "second" / "tool" },
            { "tool", plain + ":" + folder, std::nullopt },
            { "tool", ":.:" + std::string("../first"), std::nullopt },
            { "tool", "", std::nullopt },
            { "missing", first, std::nullopt },
            { "first/tool", t.string(), std::nullopt },
            { "", first, std::nullopt },
        };
        for (const Case& c : cases)
            EXPECT_EQ(FindExecutableIn(c.name, c.searchPath), c.found)
                << c.name << " in " << c.searchPath;
        // Every check above is EXPECT, not ASSERT, so this restore is always reached and later
        // tests run in the old folder.
        std::filesystem::current_path(before);
    }

    TEST(ExecutableSearch, findsTheShellWithTheProcessPath)
    {
        // Searches the process's own PATH and checks only that the result is absolute.
        const auto shell = FindExecutable("sh");
        ASSERT_TRUE(shell);
        EXPECT_TRUE(shell->is_absolute());
    }

} // namespace
} // namespace nd::test
