// The mixer the set-up dialog opens: programs found only in absolute PATH folders, the volume
// control before the terminal mixer, and a detached start that leaves no waiting behind.
#include "app/MixerProgram.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace nd::test {
namespace {

    namespace fs = std::filesystem;

    // An executable script (or, with executable false, a plain file) named name in folder.
    fs::path MakeProgram(const fs::path& folder, const std::string& name, bool executable = true)
    {
        // create_directories also accepts a folder that already exists, so several programs can
        // share one.
        fs::create_directories(folder);
        const fs::path path = folder / name;
        // The temporary stream is destroyed at the end of this statement, so the file is closed
        // before chmod.
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    TEST(MixerProgram, programsAreFoundOnlyAsExecutableFilesInAbsoluteFolders)
    {
        const TempFolder temp;
        const fs::path a = temp.Path() / "a";
        const fs::path b = temp.Path() / "b";
        // Folder a holds a non-executable plain and a directory named folder; b holds executable
        // ones, so the search must pass over both in a to reach b.
        MakeProgram(a, "plain", false);
        MakeProgram(b, "plain");
        fs::create_directories(a / "folder");
        MakeProgram(b, "folder");
        // A relative entry names a folder that does hold the program: it must not count.
        const fs::path cwd = fs::current_path();
        // Relative entries such as rel and . now resolve inside the temporary folder; the old
        // directory is restored at the end.
        fs::current_path(temp.Path());
        MakeProgram(temp.Path() / "rel", "onlyhere");
        struct Case {
            std::string name;
            std::string path;
            std::string found;
        };
        const std::string both = a.string() + ":" + b.string();
        // Also expected empty: an empty PATH, empty entries from ::, a name with a slash even
        // though a/../b/plain exists, and an empty name.
        for (const Case& c : {
                 Case { "plain", both, (b / "plain").string() },
                 Case { "folder", both, (b / "folder").string() },
                 Case { "onlyhere", "rel:.:" + both + "::", "" },
                 Case { "plain", "", "" },
                 Case { "../b/plain", a.string(), "" },
                 Case { "", both, "" },
             })
            EXPECT_EQ(FindProgramInPath(c.name, c.path), c.found) << c.name << " in " << c.path;
        fs::current_path(cwd);
    }

    TEST(MixerProgram, theVolumeControlComesFirstThenTheTerminalMixerInATerminal)
    {
        const TempFolder temp;
        const fs::path bin = temp.Path() / "bin";
        const fs::path other = temp.Path() / "other";
        const fs::path alsamixer = MakeProgram(bin, "alsamixer");
        // With only alsamixer and no terminal program, there is no command at all.
        EXPECT_TRUE(MixerCommand(false, bin.string()).empty()) << "no terminal to show it in";
        const fs::path xterm = MakeProgram(other, "xterm");
        const std::string path = bin.string() + ":" + other.string();
        // With the capture flag, alsamixer gets -V capture, shown in xterm, the only terminal so
        // far.
        EXPECT_EQ(MixerCommand(true, path),
            (std::vector<std::string> {
                xterm.string(), "-e", alsamixer.string(), "-V", "capture" }));
        const fs::path terminal = MakeProgram(other, "x-terminal-emulator");
        // Once x-terminal-emulator is in the path it is chosen over xterm.
        EXPECT_EQ(MixerCommand(false, path),
            (std::vector<std::string> { terminal.string(), "-e", alsamixer.string() }));
        // pavucontrol, once found, comes before alsamixer; the flag picks tab 4 instead of 3.
        const fs::path pavucontrol = MakeProgram(other, "pavucontrol");
        EXPECT_EQ(MixerCommand(false, path),
            (std::vector<std::string> { pavucontrol.string(), "--tab=3" }));
        EXPECT_EQ(MixerCommand(true, path),
            (std::vector<std::string> { pavucontrol.string(), "--tab=4" }));
    }

    TEST(MixerProgram, aDetachedStartRunsTheProgramAndRefusesARelativeOne)
    {
        const TempFolder temp;
        const fs::path mark = temp.Path() / "ran";
        // In sh -c, $0 is the first argument after the script, here the mark path.
        EXPECT_TRUE(StartDetached({ "/bin/sh", "-c", "echo yes > \"$0\"", mark.string() }));
        // The start does not wait, so the file is polled for up to ten seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(mark) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(fs::exists(mark));
        // A relative program, an empty command and an absolute path to no file all return false.
        EXPECT_FALSE(StartDetached({ "sh", "-c", "true" }));
        EXPECT_FALSE(StartDetached({}));
        EXPECT_FALSE(StartDetached({ (temp.Path() / "missing").string() }));
    }

} // namespace
} // namespace nd::test
