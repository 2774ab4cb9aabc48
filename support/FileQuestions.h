// The standard file questions: save a modified file, overwrite an existing one, report a missing
// one. Texts come from the language files by the keys below, in the language index passed in.
// Thread: GUI; shows modal dialogs through CurrentDialogs().
#pragma once

#include <string>
#include <string_view>

namespace nd {

inline constexpr std::string_view kKeySaveFileQuery = "CzmW_TSaveFileQuery";
inline constexpr std::string_view kKeySaveFileQueryTitle = "CzmW_TSaveFileQueryTitel";
inline constexpr std::string_view kKeyFileOverwrite = "CzmW_TFileOverwrite";
inline constexpr std::string_view kKeyFileOverwriteTitle = "CzmW_TFileOverwriteTitel";
inline constexpr std::string_view kKeyFileNotExists = "CzmW_FileNotExists";
inline constexpr std::string_view kKeyFileNotExistsTitle = "CzmW_TFileNotExistsTitel";

// Shows the Yes/No/Cancel question; returns kAnswerYes, kAnswerNo or kAnswerCancel.
int AskQuestion(const std::string& text, const std::string& title, int languageIndex);

// kAnswerNo when not modified; otherwise asks whether to save the changes of fileName, a file
// of the given kind ("Sheet", "Load List"), and returns the answer.
int QuerySaveFile(
    bool modified, std::string_view fileName, std::string_view kind, int languageIndex);

// True when nothing exists at fileName, or when the user agrees to overwrite it.
bool ConfirmOverwrite(std::string_view fileName, std::string_view kind, int languageIndex);

// True when the file exists; otherwise shows an error naming it and returns false.
bool CheckFileExists(std::string_view fileName, std::string_view kind, int languageIndex);

} // namespace nd
