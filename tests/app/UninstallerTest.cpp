// The uninstaller is found only by absolute path in the recorded install folder, and starts as a
// program of its own.
#include "app/Uninstaller.h"

#include "app/OptionsStore.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace nd {
namespace {

    namespace fs = std::filesystem;
    using test::TempFolder;
    using test::WriteBytes;

    // Writes the script first and then sets the permission bits. owner_all makes the file
    // executable for its owner, while read and write alone leave it not executable.
    void WriteProgram(const fs::path& file, const std::string& script, fs::perms perms)
    {
        WriteBytes(file, script);
        fs::permissions(file, perms);
    }

    // Four folders are prepared: one holding an executable uninstaller, one holding a
    // non-executable file of that name, one where that name is a directory, and one that is empty.
    // The good folder must be found with or without a trailing slash.
    TEST(Uninstaller, foundOnlyAsAnExecutableFileInAnAbsoluteInstallFolder)
    {
        const TempFolder folder;
        const fs::path installed = folder.Path() / "installed";
        WriteProgram(installed / kUninstallerName, "#!/bin/sh\n", fs::perms::owner_all);
        const fs::path plain = folder.Path() / "plain";
        WriteProgram(plain / kUninstallerName, "#!/bin/sh\n",
            fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(folder.Path() / "dir" / kUninstallerName);
        fs::create_directories(folder.Path() / "empty");

        struct Case {
            std::string installFolder;
            bool found;
        };
        const Case cases[] = {
            { installed.string(), true },
            { installed.string() + "/", true },
            { "", false }, // no install folder recorded: a build run in place
            { "installed", false }, // relative: never resolved against the current folder
            { "./installed", false },
            { plain.string(), false }, // not executable
            { (folder.Path() / "dir").string(), false }, // a folder of that name
            { (folder.Path() / "empty").string(), false },
            { (folder.Path() / "missing").string(), false },
        };
        // A relative name would find the program from here.
        const fs::path before = fs::current_path();
        // Moving into the temporary folder makes "installed" and "./installed" point at the real
        // program. They can then only fail if relative names are refused. The earlier folder is
        // restored after the loop.
        fs::current_path(folder.Path());
        for (const Case& c : cases) {
            const auto program = FindUninstaller(c.installFolder);
            EXPECT_EQ(program.has_value(), c.found) << c.installFolder;
            if (program) {
                // A hit must be the absolute path of the program inside the install folder, and
                // the trailing-slash case must give the same path.
                EXPECT_EQ(fs::path(*program), installed / kUninstallerName);
            }
        }
        fs::current_path(before);
    }

    TEST(Uninstaller, theInstallFolderComesFromTheSettingsFile)
    {
        const TempFolder folder;
        const fs::path ini = folder.Path() / "options.ini";
        {
            // A store on a settings file that does not exist yet reports an empty install folder.
            OptionsStore missing(ini.string());
            EXPECT_EQ(missing.InstallerValue(kInstallFolderValue), "");
        }
        // The install folder here names a path with no uninstaller in it. The value is read, yet
        // RegisteredUninstaller answers with an empty string.
        WriteBytes(ini, "[3]\nInstall%20Folder=/opt/nimbulo-dovo\n[3/System]\nzmAutostart=true\n");
        OptionsStore store(ini.string());
        EXPECT_EQ(store.InstallerValue(kInstallFolderValue), "/opt/nimbulo-dovo");
        EXPECT_EQ(RegisteredUninstaller(store), "") << "nothing installed there";

        const fs::path installed = folder.Path() / "installed";
        WriteProgram(installed / kUninstallerName, "#!/bin/sh\n", fs::perms::owner_all);
        // The file is rewritten after the store was built, and the next call sees the new folder.
        // The answer therefore follows the file as it stands at the call, not as it stood at
        // construction.
        WriteBytes(ini, "[3]\nInstall%20Folder=" + installed.string() + "\n");
        EXPECT_EQ(RegisteredUninstaller(store), (installed / kUninstallerName).string());
    }

    // The script writes a marker file. Because the program runs on its own, the test polls for the
    // marker up to 500 times at 10 ms, about five seconds, before comparing its contents.
    TEST(Uninstaller, startsTheProgramDetachedAndReportsWhatCannotStart)
    {
        const TempFolder folder;
        const fs::path marker = folder.Path() / "ran";
        const fs::path program = folder.Path() / kUninstallerName;
        WriteProgram(
            program, "#!/bin/sh\necho started > '" + marker.string() + "'\n", fs::perms::owner_all);
        std::string error;
        ASSERT_TRUE(StartDetachedProgram(program.string(), error)) << error;
        for (int i = 0; i < 500 && test::ReadBytes(marker).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(test::ReadBytes(marker), "started\n");

        // A missing program must fail with an error text that names the path. A bare name with no
        // folder must fail as well.
        EXPECT_FALSE(StartDetachedProgram((folder.Path() / "missing").string(), error));
        EXPECT_NE(error.find("missing"), std::string::npos) << error;
        EXPECT_FALSE(StartDetachedProgram(kUninstallerName, error)) << "a relative name";
    }

} // namespace
} // namespace nd
