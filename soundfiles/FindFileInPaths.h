// Finding a sound file whose stored path may no longer hold: sheets carry the paths of the
// machine that saved them, Windows ones ("C:\Sounds\loop.wav") included, so the file is looked
// for by its name in the player's alternative folders and the program folder as well.
// Thread: GUI; reads the file system.
#pragma once

#include <string>

namespace nd {

// Whether name is an existing file (a folder does not count).
bool SoundFileExists(const std::string& name);

// Candidate folders, in order: the folder part of name, each entry of the ";"-separated
// alternativePath, and the program folder; "/" and "\" both separate folders in name. The first
// folder holding the file name of name gives folder + "/" + file name; when none does, name is
// answered unchanged. Empty folders are skipped rather than taken for the root.
std::string FindFileInPaths(const std::string& alternativePath, const std::string& name);

} // namespace nd
