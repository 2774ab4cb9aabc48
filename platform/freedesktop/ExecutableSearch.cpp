/*
 * Searches a PATH-style list folder by folder, skipping empty and relative entries. The first
 * candidate that stat shows to be a regular file, and that access allows executing, is returned.
 */
#include "platform/freedesktop/ExecutableSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace nd {

std::optional<std::filesystem::path> FindExecutableIn(
    std::string_view name, std::string_view searchPath)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    while (true) {
        const std::size_t colon = searchPath.find(':');
        // For the last entry colon is npos and substr takes the rest: "/usr/bin::bin" tries
        // /usr/bin, then skips the empty and the relative entry.
        const std::string_view folder = searchPath.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            struct stat info { };
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        searchPath.remove_prefix(colon + 1);
    }
}

std::optional<std::filesystem::path> FindExecutable(std::string_view name)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the fixed folders; a set but empty PATH finds nothing.
    return FindExecutableIn(name, path ? std::string_view(path) : kDefaultExecutableFolders);
}

} // namespace nd
