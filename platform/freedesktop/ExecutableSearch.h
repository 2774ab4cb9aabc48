// Finding a program by name in the folders of PATH. Only absolute folders count: an empty entry
// or a relative one would mean the current folder, where anybody may have left a program of
// that name.
// Thread: any; reads the file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace nd {

// The folders searched when PATH is unset.
inline constexpr std::string_view kDefaultExecutableFolders = "/usr/local/bin:/usr/bin:/bin";

// The first regular, executable file called name in the absolute folders of searchPath (a
// ":"-separated list). None for a name that holds a "/" or is empty.
std::optional<std::filesystem::path> FindExecutableIn(
    std::string_view name, std::string_view searchPath);

// FindExecutableIn with this process's PATH, or kDefaultExecutableFolders without one.
std::optional<std::filesystem::path> FindExecutable(std::string_view name);

} // namespace nd
