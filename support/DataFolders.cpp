/*
 * Resolves the program folder and the per-user data folder, and orders them for file lookups.
 * ProgramFolder prefers a folder chosen through SetProgramFolder under folderLock, else the
 * executable's folder, which is read once. The user folder comes only from absolute environment
 * values.
 */
#include "support/DataFolders.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace nd {
namespace {

    std::mutex folderLock;
    // An empty value means none is chosen, which is why SetProgramFolder with an empty path
    // restores the executable's folder.
    std::filesystem::path chosenProgramFolder;

    std::filesystem::path ExecutableFolder()
    {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // If /proc/self/exe cannot be read, the result is an empty path, and ProgramFolder returns
        // that.
        return ec ? std::filesystem::path() : exe.parent_path();
    }

    std::filesystem::path AbsoluteFromEnvironment(const char* name)
    {
        const char* value = std::getenv(name);
        if (!value || !*value)
            return {};
        std::filesystem::path p(value);
        return p.is_absolute() ? p : std::filesystem::path();
    }

} // namespace

std::filesystem::path ProgramFolder()
{
    {
        std::lock_guard lock(folderLock);
        if (!chosenProgramFolder.empty())
            return chosenProgramFolder;
    }
    // Computed on first use, outside the lock. A function-local static is initialized only once,
    // even when calls run concurrently.
    static const std::filesystem::path executableFolder = ExecutableFolder();
    return executableFolder;
}

void SetProgramFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(folderLock);
    chosenProgramFolder = folder;
}

std::filesystem::path UserDataFolder()
{
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::filesystem::path base = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        const std::filesystem::path home = AbsoluteFromEnvironment("HOME");
        if (home.empty())
            return {};
        base = home / ".local" / "share";
    }
    return base / "NimbuloDovo";
}

std::filesystem::path CreateUserDataFolder()
{
    const std::filesystem::path folder = UserDataFolder();
    if (folder.empty())
        return {};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by whether a directory stands there afterwards, so an existing folder also
    // succeeds.
    return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

std::vector<std::filesystem::path> DataFileSearchOrder(std::string_view fileName)
{
    std::vector<std::filesystem::path> order;
    const std::filesystem::path userFolder = UserDataFolder();
    if (!userFolder.empty()) {
        std::error_code ec;
        std::filesystem::path candidate = userFolder / fileName;
        if (std::filesystem::is_regular_file(candidate, ec))
            order.push_back(std::move(candidate));
    }
    // The program folder's entry is added unchecked, so the list is never empty and FindDataFile's
    // front() always has an element.
    order.push_back(ProgramFolder() / fileName);
    return order;
}

std::filesystem::path FindDataFile(std::string_view fileName)
{
    return DataFileSearchOrder(fileName).front();
}

} // namespace nd
