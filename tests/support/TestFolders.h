// Temporary folders for tests that read or write files, and a scope that points the program
// folder and the per-user data folder at them.
// Thread: test main thread.
#pragma once

#include "support/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nd::test {

// Creates a uniquely named folder under the system temporary folder and removes it with all its
// contents on destruction; copying is deleted so only one object ever removes it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nd-test-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, which is why the pattern is passed as writable
        // data and then kept as the path; a failure throws rather than leaving an empty path.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        // Removal errors are taken by the error code, so the destructor never throws even if the
        // folder is already gone.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    // Missing parent folders are created first, so a nested file can be written into a fresh
    // folder in one call; an existing file is truncated.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    // A missing file gives an empty string, since the stream simply fails and yields no bytes.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program folder and $XDG_DATA_HOME point at fresh temporary folders while it lives.
class ScopedDataFolders {
public:
    ScopedDataFolders()
    {
        // The old value is saved before the change so the destructor can restore it, or remove the
        // variable if it was unset.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedXdg_ = old;
        SetProgramFolder(program_.Path());
        setenv("XDG_DATA_HOME", xdgDataHome_.Path().c_str(), 1);
    }
    ~ScopedDataFolders()
    {
        // The program folder is reset to an empty path; its earlier value is not saved.
        SetProgramFolder({});
        if (savedXdg_)
            setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::filesystem::path ProgramFile(std::string_view name) const
    {
        return program_.Path() / name;
    }
    std::filesystem::path UserFile(std::string_view name) const
    {
        // User files go into a NimbuloDovo subfolder of the temporary data home, which does not
        // exist until something creates it.
        return xdgDataHome_.Path() / "NimbuloDovo" / name;
    }
    void WriteProgramFile(std::string_view name, std::string_view bytes) const
    {
        WriteBytes(ProgramFile(name), bytes);
    }
    void WriteUserFile(std::string_view name, std::string_view bytes) const
    {
        WriteBytes(UserFile(name), bytes);
    }

private:
    // Both folders are members constructed before the constructor body runs, so their paths exist
    // by the time they are handed out.
    TempFolder program_;
    TempFolder xdgDataHome_;
    std::optional<std::string> savedXdg_;
};

} // namespace nd::test
