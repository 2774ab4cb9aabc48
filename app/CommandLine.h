// What the program was asked to do on its command line.
// Thread: GUI; may allocate.
#pragma once

#include <string>
#include <vector>

namespace nd {

struct CommandLine {
    enum class Mode { Gui, Dump, ListDevices, Help, Version, Error };
    Mode mode = Mode::Gui;
    std::string file; // the sheet or load list to open, or the sheet to dump
    bool trace = false;
    std::string error; // what was wrong with the arguments (Mode::Error)
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace nd
