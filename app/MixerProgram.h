// The sound mixer the set-up dialog's "Mixer..." buttons open: the desktop's volume control when
// installed, else the terminal mixer in a terminal window. Programs are looked up in the absolute
// folders of PATH only, so nothing is ever started from the current folder.
// Thread: GUI; may allocate, reads the file system, starts processes.
#pragma once

#include <string>
#include <vector>

namespace nd {

// The executable file name in the first absolute folder of pathVariable (":"-separated) that
// holds one; empty when none does. Relative and empty entries are skipped.
std::string FindProgramInPath(const std::string& name, const std::string& pathVariable);

// The command line (absolute program first) that shows the mixer of the output devices, or of
// the input devices; empty when no mixer is installed.
std::vector<std::string> MixerCommand(bool input, const std::string& pathVariable);
// The same with the process's PATH.
std::vector<std::string> MixerCommand(bool input);

// Starts the command in a session of its own and does not wait for it; a watcher thread
// collects its exit. False when it could not be started.
bool StartDetached(const std::vector<std::string>& command);

} // namespace nd
