// The window program: the application, the main window and its event loop, and the picture of
// the main window the screenshots show.
// Thread: the program's main thread, which becomes the GUI thread.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

// Whether a window system is there to show the window on (DISPLAY or WAYLAND_DISPLAY set).
bool HasWindowSystem();

// Reads the options, shows the main window and runs until it closes (SIGINT and SIGTERM close it
// too), then writes the options; argument is a sheet or a load list to open after the start
// sheet (may be empty). Says on out when the window shows. The exit status.
int RunMainWindow(const std::string& argument, std::FILE* out, std::FILE* err);

// Draws the main window with sheetFile loaded into folder/main.png, and in beginner mode into
// folder/main-beginner.png, inside a running QApplication. False, with why on err, when the picture
// cannot be written.
bool DrawMainWindowPicture(
    const std::string& folder, const std::string& sheetFile, std::FILE* out, std::FILE* err);

} // namespace nd
