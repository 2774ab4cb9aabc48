// Opening a file or a web address the way the desktop would: with "xdg-open", found in the
// absolute folders of PATH and started detached, so the user's own browser shows it.
// Thread: GUI (or any); reads the file system and starts a process.
#pragma once

#include "platform/freedesktop/DetachedProcess.h"

#include <string>
#include <string_view>

namespace nd {

inline constexpr std::string_view kDesktopOpener = "xdg-open";

// What xdg-open is given for fileOrAddress: an address with a scheme ("https://...",
// "mailto:...") as it stands; anything else is a file, made absolute against the current folder
// and written as a "file://" address with every byte outside the unreserved set percent-encoded
// (so a name that starts with "-" is never read as an option).
std::string DesktopOpenArgument(std::string_view fileOrAddress);

// Opens fileOrAddress with the desktop's opener; says why not when there is none or it cannot
// start.
DetachedStart OpenWithDesktop(std::string_view fileOrAddress);

} // namespace nd
