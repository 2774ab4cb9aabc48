// The desktop wallpaper command: where the desktop lets programs set its wallpaper (the
// freedesktop portal's Wallpaper interface on the session bus), the program's picture
// "nblback.bmp" becomes it; the picture is made from the built-in one when it is missing.
// Thread: GUI; may block briefly on the session bus.
#pragma once

#include <functional>
#include <string>

namespace nd {

inline constexpr char kWallpaperFileName[] = "nblback.bmp";

// True when a session bus answers and its portal offers the Wallpaper interface.
bool DesktopWallpaperSupported();

// The options dialog's wallpaper command: null where the desktop does not support it (the box is
// then hidden), else a command that sets the program's picture and reports a failure in an
// error box in that language.
std::function<void()> DesktopWallpaperCommand(int languageIndex);

// Asks the portal to make file the desktop's wallpaper. False with why in error when the file
// cannot be opened or the portal refuses the call. The desktop may still ask the user.
bool SetDesktopWallpaper(const std::string& file, std::string& error);

// The program folder's "nblback.bmp"; when missing, the built-in picture is written there, or in
// the per-user data folder when the program folder cannot be written. Empty when neither can.
std::string ProgramWallpaperFile();

} // namespace nd
