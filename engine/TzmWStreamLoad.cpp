/*
 * Finds and opens sheets to load. A file name that does not exist is looked up by its file name,
 * first in the ';'-separated alternative folders and then in the program folder. A file or a
 * built-in sheet is read whole into a MemoryStream, which TzmWStreamList::LoadFromStream then
 * parses. The search runs only inside SetzmFileName and reads alternativePath_ as it is at that
 * moment, so the alternative path must be set before the file name for the search to use it.
 */
#include "engine/TzmWStreamLoad.h"

#include "engine/BuiltinSheets.h"
#include "engine/ClassInfoBuilder.h"
#include "support/DataFolders.h"
#include "support/FileQuestions.h"

#include <filesystem>
#include <system_error>

namespace nd {
namespace {

    bool FileExists(const std::filesystem::path& path)
    {
        // The error_code overload reports failures such as a missing permission as false instead
        // of throwing. Directories, pipes and devices also give false.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    }

    // Sheets written on Windows name their files with '\'; both separators count.
    std::string FileNamePart(const std::string& path)
    {
        const auto slash = path.find_last_of("\\/");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

} // namespace

const ClassInfo& TzmWStreamLoad::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWStreamLoad>("TzmWStreamLoad", &TzmWStreamList::StaticClassInfo())
              .String("zmAlternativePath", &TzmWStreamLoad::zmAlternativePath,
                  &TzmWStreamLoad::SetzmAlternativePath)
              .String("zmFileName", &TzmWStreamLoad::zmFileName, &TzmWStreamLoad::SetzmFileName)
              .String("zmResourceName", &TzmWStreamLoad::zmResourceName,
                  &TzmWStreamLoad::SetzmResourceName)
              .String("zmResourceType", &TzmWStreamLoad::zmResourceType,
                  &TzmWStreamLoad::SetzmResourceType)
              .Build();
    return info;
}

TzmWStreamLoad::TzmWStreamLoad(Component* owner)
    : TzmWStreamList(owner)
{
}

void TzmWStreamLoad::SetzmFileName(const std::string& fileName)
{
    fileName_ = fileName;
    if (fileName.empty() || FileExists(fileName))
        return;
    const std::string name = FileNamePart(fileName);
    if (name.empty())
        return;
    std::vector<std::filesystem::path> folders;
    std::size_t from = 0;
    // The text is split at each ';' and empty pieces are skipped, so "a;;b;" gives "a" and "b".
    // The <= lets the piece after the last ';' be taken. After that piece, from passes the size
    // and the loop ends.
    while (from <= alternativePath_.size()) {
        std::size_t to = alternativePath_.find(';', from);
        if (to == std::string::npos)
            to = alternativePath_.size();
        if (to > from)
            folders.emplace_back(alternativePath_.substr(from, to - from));
        from = to + 1;
    }
    // The program folder is tried last, after every alternative folder.
    folders.push_back(ProgramFolder());
    for (const auto& folder : folders) {
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = folder / name;
        if (FileExists(candidate)) {
            fileName_ = candidate.string();
            return;
        }
    }
}

bool TzmWStreamLoad::LoadFromFile(int languageIndex)
{
    if (!CheckFileExists(fileName_, zmStreamName(), languageIndex))
        return false;
    // A pipe or device would block or never end.
    if (!FileExists(fileName_))
        throw StreamError(fileName_ + ": not a regular file");
    MemoryStream s(ReadFileBytes(fileName_, kMaxSheetFileBytes));
    return LoadFromStream(s);
}

bool TzmWStreamLoad::LoadFromResource()
{
    const std::vector<std::uint8_t>* bytes = FindBuiltinSheet(resourceName_, resourceType_);
    if (!bytes)
        throw SheetError("There is no built-in sheet \"" + resourceName_ + "\" of type \""
            + resourceType_ + "\"");
    MemoryStream s(*bytes);
    return LoadFromStream(s);
}

} // namespace nd
