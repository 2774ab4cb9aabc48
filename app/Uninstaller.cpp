/*
 * Looks for the uninstaller only inside an absolute install folder and checks that it is an
 * executable regular file. It starts the uninstaller with posix_spawn in a new session and does
 * not wait for it. RegisteredUninstaller feeds FindUninstaller the folder that the options store
 * reports.
 */
#include "app/Uninstaller.h"

#include "app/OptionsStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace nd {

std::optional<std::string> FindUninstaller(const std::string& installFolder)
{
    const std::filesystem::path folder(installFolder);
    if (installFolder.empty() || !folder.is_absolute())
        return std::nullopt;
    const std::filesystem::path program = folder / kUninstallerName;
    std::error_code ec;
    // The error_code form keeps a missing or unreadable path from throwing; access with X_OK then
    // requires execute permission.
    if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    return program.lexically_normal().string();
}

std::string RegisteredUninstaller(OptionsStore& store)
{
    return FindUninstaller(store.InstallerValue(kInstallFolderValue)).value_or(std::string());
}

bool StartDetachedProgram(const std::string& program, std::string& error)
{
    if (!std::filesystem::path(program).is_absolute()) {
        error = "not an absolute path: " + program;
        return false;
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: closing our terminal or process group does not end it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string argument0 = program;
    // argv needs writable char*, hence the copy; argv[0] is the program path and the nullptr ends
    // the list.
    char* argv[] = { argument0.data(), nullptr };
    pid_t pid = 0;
    const int result = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        error = program + ": " + std::strerror(result);
        return false;
    }
    return true;
}

} // namespace nd
