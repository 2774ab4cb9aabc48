/*
 * Builds a mixer command from PATH lookups and starts it as a detached process. The desktop volume
 * control is preferred; otherwise the terminal mixer runs inside the first terminal emulator
 * found. StartDetached spawns the command and reaps it on a thread of its own, so the finished
 * process does not stay behind as a zombie.
 */
#include "app/MixerProgram.h"

#include "engine/ThreadName.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nd {
namespace MixerProgramFile {

    bool IsExecutableFile(const std::filesystem::path& path)
    {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
    }

} // namespace MixerProgramFile

using namespace MixerProgramFile;

std::string FindProgramInPath(const std::string& name, const std::string& pathVariable)
{
    // A name holding a slash is a path, not a name to look up.
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    std::size_t start = 0;
    // The <= lets a trailing empty entry be read. For example, "/usr/bin::/bin" yields "/usr/bin",
    // "" and "/bin"; the empty and relative entries fail is_absolute and are skipped.
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string::npos)
            end = pathVariable.size();
        const std::filesystem::path folder = pathVariable.substr(start, end - start);
        if (folder.is_absolute() && IsExecutableFile(folder / name))
            return (folder / name).string();
        start = end + 1;
    }
    return {};
}

std::vector<std::string> MixerCommand(bool input, const std::string& pathVariable)
{
    // The volume control's tabs: 3 output devices, 4 input devices.
    if (std::string mixer = FindProgramInPath("pavucontrol", pathVariable); !mixer.empty())
        return { mixer, input ? "--tab=4" : "--tab=3" };
    const std::string mixer = FindProgramInPath("alsamixer", pathVariable);
    if (mixer.empty())
        return {};
    // The first terminal found wins; without any terminal no command is given.
    for (const char* terminalName : { "x-terminal-emulator", "xterm" }) {
        const std::string terminal = FindProgramInPath(terminalName, pathVariable);
        if (terminal.empty())
            continue;
        std::vector<std::string> command { terminal, "-e", mixer };
        if (input) {
            command.push_back("-V");
            command.push_back("capture");
        }
        return command;
    }
    return {};
}

std::vector<std::string> MixerCommand(bool input)
{
    const char* path = std::getenv("PATH");
    return MixerCommand(input, path ? path : "");
}

bool StartDetached(const std::vector<std::string>& command)
{
    // posix_spawn does not search PATH, so only an absolute program is accepted.
    if (command.empty() || !std::filesystem::path(command.front()).is_absolute())
        return false;
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    // Its own session: closing the program's terminal or process group leaves the mixer open.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;
    std::thread([pid] {
        SetCurrentThreadName("nd-mixer-wait");
        int status = 0;
        // Waiting reaps the child when it exits; a wait interrupted by a signal is retried.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return true;
}

} // namespace nd
