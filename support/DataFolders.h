// Where the program finds its files: the program folder (shipped defaults such as the language
// files, beside the executable) and the per-user data folder (writable state, read first).
// Thread: any; the program folder setting is guarded by a lock.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace nd {

// The folder of the running executable unless SetProgramFolder chose another.
std::filesystem::path ProgramFolder();
// Makes ProgramFolder return folder; an empty path restores the executable's folder.
void SetProgramFolder(const std::filesystem::path& folder);

// $XDG_DATA_HOME/NimbuloDovo, or ~/.local/share/NimbuloDovo when XDG_DATA_HOME is unset or not
// absolute. Empty when neither variable gives an absolute folder. Does not create it.
std::filesystem::path UserDataFolder();
// UserDataFolder, created when missing; empty when it cannot be created.
std::filesystem::path CreateUserDataFolder();

// The file of that name in the per-user data folder when it exists there, else the one in the
// program folder (which need not exist).
std::filesystem::path FindDataFile(std::string_view fileName);
// Where to look for a file of that name, in order: the per-user data folder's copy when it
// exists, then the program folder's (which need not exist). A reader that finds nothing usable
// in the user's copy goes on to the shipped one.
std::vector<std::filesystem::path> DataFileSearchOrder(std::string_view fileName);

} // namespace nd
