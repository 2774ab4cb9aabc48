// Where the HTML help is: the page of the language ("index.html", "dindex.html" in German) in the
// help folder the options name. When it is not there the user is asked for it, and the folder
// found becomes the option.
// Thread: GUI (may show a dialog).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nd {

class Dialogs;
class TzmNimbuloProps;

inline constexpr std::string_view kHelpFolderName = "help";
inline constexpr std::string_view kHelpPageEnglish = "index.html";
inline constexpr std::string_view kHelpPageGerman = "dindex.html";

// The help page of a language (0 English, 1 German, 2 the user's: English).
std::string_view HelpPageName(int language);

// The help folder shipped beside the program.
std::filesystem::path ProgramHelpFolder();

// The help page of the language in the options' help folder (the program's own when the option
// is empty). When it is missing, a file dialog titled "nbl_HelpWhereisFile" asks for it; the
// chosen file's folder becomes the option. None when the user cancels or chooses nothing that
// exists.
std::optional<std::filesystem::path> LocateHelpPage(
    TzmNimbuloProps& options, int language, Dialogs& dialogs);

} // namespace nd
