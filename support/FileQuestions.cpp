#include "support/FileQuestions.h"

#include "support/Dialogs.h"
#include "support/FormatText.h"
#include "support/LanguageTables.h"

#include <filesystem>
#include <system_error>

namespace nd {
namespace {

    // A folder of that name is not the file the caller means.
    bool FileExists(std::string_view fileName)
    {
        std::error_code ec;
        const auto status = std::filesystem::status(std::filesystem::path(fileName), ec);
        // A status error, such as denied permission, counts as no file. ConfirmOverwrite then goes
        // ahead unasked and CheckFileExists reports the file missing.
        return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
    }

} // namespace

int AskQuestion(const std::string& text, const std::string& title, int languageIndex)
{
    return CurrentDialogs().AskQuestion(text, title, languageIndex);
}

int QuerySaveFile(
    bool modified, std::string_view fileName, std::string_view kind, int languageIndex)
{
    // An unmodified file needs no question, and No tells the caller to go on without saving.
    if (!modified)
        return kAnswerNo;
    return AskQuestion(FormatText(LookupTextIn(kKeySaveFileQuery, languageIndex), kind, fileName),
        FormatText(LookupTextIn(kKeySaveFileQueryTitle, languageIndex), kind), languageIndex);
}

bool ConfirmOverwrite(std::string_view fileName, std::string_view kind, int languageIndex)
{
    if (!FileExists(fileName))
        return true;
    // Only Yes overwrites; No and Cancel both answer false.
    return AskQuestion(FormatText(LookupTextIn(kKeyFileOverwrite, languageIndex), kind, fileName),
               FormatText(LookupTextIn(kKeyFileOverwriteTitle, languageIndex), kind), languageIndex)
        == kAnswerYes;
}

bool CheckFileExists(std::string_view fileName, std::string_view kind, int languageIndex)
{
    if (FileExists(fileName))
        return true;
    CurrentDialogs().ShowError(
        FormatText(LookupTextIn(kKeyFileNotExists, languageIndex), kind, fileName),
        FormatText(LookupTextIn(kKeyFileNotExistsTitle, languageIndex), kind), languageIndex);
    return false;
}

} // namespace nd
