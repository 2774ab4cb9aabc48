/*
 * Starts a program with posix_spawn in a new session, with standard input from /dev/null, a ready
 * argv and the current environment. A detached thread then waits on the child's pid so its exit
 * status is reaped, while the caller returns at once.
 */
#include "platform/freedesktop/DetachedProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace nd {
namespace DetachedProcessFile {

    // Frees what posix_spawn was given, however the start ends.
    struct SpawnSetup {
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        SpawnSetup()
        {
            posix_spawn_file_actions_init(&actions);
            posix_spawnattr_init(&attributes);
        }
        ~SpawnSetup()
        {
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attributes);
        }
        SpawnSetup(const SpawnSetup&) = delete;
        SpawnSetup& operator=(const SpawnSetup&) = delete;
    };

} // namespace DetachedProcessFile

using namespace DetachedProcessFile;

DetachedStart StartDetached(
    const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    if (!program.is_absolute())
        return { false, "not an absolute path: " + program.string() };
    // The /dev/null open and the session flag take effect in the child only; SpawnSetup destroys
    // both on every return.
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);

    // argv points into the buffers of words, so words must outlive posix_spawn; argv[0] is the
    // program's path and the list ends with nullptr.
    std::vector<std::string> words { program.string() };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int failure = posix_spawn(
        &pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // posix_spawn returns the error number instead of setting errno, so failure itself goes to
    // strerror.
    if (failure != 0)
        return { false, program.string() + ": " + std::strerror(failure) };
    std::thread([pid] {
        int status = 0;
        // waitpid is retried only after a signal interrupts it; any other error ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return { true, {} };
}

} // namespace nd
