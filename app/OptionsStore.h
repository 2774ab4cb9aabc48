// OptionsStore: keeps every published, writable property of a component in an INI settings file,
// by default the user's one under the config folder, named after the maker and the program.
// Thread: GUI; may allocate.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class QSettings;

namespace nd {

class Component;

// name with every run of characters other than letters, digits, "." and "_" (hyphens included)
// made one "-", and without hyphens or dots at either end: "kolu </tarvinex>" -> "kolu-tarvinex".
// Empty when nothing safe remains.
std::string SafeFileName(std::string_view name);

class OptionsStore {
public:
    // Without a path: "<user config folder>/kolu-tarvinex/Nimbulo-Dovo.ini".
    explicit OptionsStore(const std::string& iniPath = {});
    ~OptionsStore();
    OptionsStore(const OptionsStore&) = delete;
    OptionsStore& operator=(const OptionsStore&) = delete;

    const std::string& FileName() const { return fileName_; }

    // Sets each property that has a value in the file. A property missing there keeps its value;
    // a value that does not fit the property is skipped with one line to warnings (if any).
    void Read(Component& component, std::FILE* warnings = stderr);
    // Writes every property and flushes the file. False when it could not be written; LastError
    // then says why.
    bool Write(const Component& component);
    // "access error", "format error" or why the file is refused (a named pipe, a folder) after a
    // failed Write, else empty. Such a file is neither read nor written.
    const std::string& LastError() const { return lastError_; }
    // A text value the installer keeps beside the options (below the version key, outside the
    // options' section), such as the install folder; empty when missing or the file is refused.
    std::string InstallerValue(const std::string& name);

private:
    static std::string DefaultFileName();

    std::string fileName_;
    std::string refused_; // why the file at fileName_ is not used; empty when it is
    std::unique_ptr<QSettings> settings_; // null when refused
    std::string lastError_;
};

} // namespace nd
