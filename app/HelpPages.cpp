/*
 * Finds the page of the language in the folder the options name, or in the program's help folder
 * when the option is empty. When the page is not there, a file dialog asks for it. A chosen file
 * that exists is returned, and its folder is stored in the option with a closing "/".
 */
#include "app/HelpPages.h"

#include "app/TzmNimbuloProps.h"
#include "support/DataFolders.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

namespace nd {
namespace HelpPagesFile {

    // Errors such as a missing folder or no permission come back through ec and count as no file,
    // so the check never throws.
    bool IsFile(const std::filesystem::path& file)
    {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }

    // Label and pattern pairs: the first pair matches only the page's own name, e.g. "index.html"
    // gives "Help (index.html)|index.html|..." so the dialog first shows just that file.
    std::string FilterFor(std::string_view page)
    {
        const std::string name(page);
        return "Help (" + name + ")|" + name + "|HTML (*.html)|*.html|All Files (*.*)|*.*";
    }

} // namespace HelpPagesFile

using namespace HelpPagesFile;

std::string_view HelpPageName(int language)
{
    return language == kLanguageGerman ? kHelpPageGerman : kHelpPageEnglish;
}

std::filesystem::path ProgramHelpFolder() { return ProgramFolder() / kHelpFolderName; }

std::optional<std::filesystem::path> LocateHelpPage(
    TzmNimbuloProps& options, int language, Dialogs& dialogs)
{
    const std::string_view page = HelpPageName(language);
    const std::filesystem::path folder = options.zmHelpFileLocation().empty()
        ? ProgramHelpFolder()
        : std::filesystem::path(options.zmHelpFileLocation());
    if (IsFile(folder / page))
        return folder / page;

    const std::optional<std::string> chosen
        = dialogs.ChooseFile(LookupTextIn("nbl_HelpWhereisFile", language), folder.string(),
            FilterFor(page), false, language);
    if (!chosen || !IsFile(*chosen))
        return std::nullopt;
    // The choice is made absolute and normalised, so the stored folder has no "." or ".." steps;
    // e.g. choosing "/opt/nd/help/index.html" stores "/opt/nd/help/".
    const std::filesystem::path found = std::filesystem::absolute(*chosen).lexically_normal();
    // Kept with a closing "/", as the first start writes it.
    options.SetzmHelpFileLocation((found.parent_path() / "").string());
    return found;
}

} // namespace nd
