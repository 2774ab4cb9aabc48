// The uninstall command: the uninstaller the installer registered, found only by absolute path
// in the install folder it recorded, and started as a program of its own that outlives ours.
// Thread: GUI; may allocate.
#pragma once

#include <optional>
#include <string>

namespace nd {

// The uninstaller's file name inside the install folder.
inline constexpr char kUninstallerName[] = "uninstall";
// The settings value the installer writes: the folder it installed into.
inline constexpr char kInstallFolderValue[] = "Install Folder";

// The uninstaller in installFolder when installFolder is absolute and it is an executable
// regular file there; none otherwise (a build run in place has no install folder). Never looks
// in the current folder.
std::optional<std::string> FindUninstaller(const std::string& installFolder);

class OptionsStore;

// The uninstaller of the install folder the installer recorded in the settings file; empty when
// there is none.
std::string RegisteredUninstaller(OptionsStore& store);

// Starts program (an absolute path) without arguments in a session of its own, not waited for.
// False with why in error when it could not be started.
bool StartDetachedProgram(const std::string& program, std::string& error);

} // namespace nd
