// Keeps a render from writing over what it reads: the output file may not be the same file as
// the sheet, the capture input, the saved sheet or a sound file the sheet plays, however the
// paths are spelt (links, "./", another folder on the way).
// Thread: GUI; reads the file system.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nd {

// The first of candidates that is the same file as output (same device and inode), or none.
// A path that does not exist is no file and matches nothing.
std::optional<std::string> SameFileAs(
    const std::string& output, const std::vector<std::string>& candidates);

} // namespace nd
