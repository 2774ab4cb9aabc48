/*
 * Looks for a sound file by its bare name in a list of candidate folders. It returns the first
 * match that is an existing regular file, otherwise the name as given.
 */
#include "soundfiles/FindFileInPaths.h"

#include "support/DataFolders.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace nd {
namespace {

    bool IsSeparator(char c) { return c == '/' || c == '\\'; }

    std::string Joined(const std::string& folder, const std::string& fileName)
    {
        // The folder must not be empty; FindFileInPaths skips empty folders before joining.
        return IsSeparator(folder.back()) ? folder + fileName : folder + '/' + fileName;
    }

} // namespace

bool SoundFileExists(const std::string& name)
{
    std::error_code ec;
    // The error_code form makes a failed check answer false instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

std::string FindFileInPaths(const std::string& alternativePath, const std::string& name)
{
    std::size_t cut = name.size();
    // Scanning back to the last "/" or "\" splits "C:\Sounds\loop.wav" into folder "C:\Sounds\"
    // and file name "loop.wav".
    while (cut > 0 && !IsSeparator(name[cut - 1]))
        --cut;
    const std::string fileName = name.substr(cut);
    if (fileName.empty())
        return name;

    std::vector<std::string> folders { name.substr(0, cut) };
    std::size_t from = 0;
    // The <= lets the text after the last ';' form an entry: "a;b" gives "a" and "b", and an empty
    // path gives one empty entry, which is skipped later.
    while (from <= alternativePath.size()) {
        std::size_t end = alternativePath.find(';', from);
        if (end == std::string::npos)
            end = alternativePath.size();
        folders.push_back(alternativePath.substr(from, end - from));
        from = end + 1;
    }
    folders.push_back(ProgramFolder().string());

    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string candidate = Joined(folder, fileName);
        if (SoundFileExists(candidate))
            return candidate;
    }
    return name;
}

} // namespace nd
