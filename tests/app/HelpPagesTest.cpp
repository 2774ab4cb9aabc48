// The help the Help menu opens: the page of the language in the help folder, asking where it is
// when it is missing, and the users' page, both shown in the browser.
#include "app/HelpPages.h"

#include "app/ProgramIdentity.h"
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Per-test folders, options with no owner, and a dialog recorder that hands out its queued
    // file answers one per file dialog.
    struct HelpFolders {
        ScopedDataFolders folders;
        TzmNimbuloProps options { nullptr };
        RecordingDialogs dialogs;

        // Writes an English index.html and a German dindex.html into the folder and returns that
        // folder, for use as a help location.
        std::filesystem::path MakePages(const std::filesystem::path& folder)
        {
            WriteBytes(folder / "index.html", "<html></html>");
            WriteBytes(folder / "dindex.html", "<html></html>");
            return folder;
        }
    };

    TEST(HelpPages, openThePageOfTheLanguageWithoutAsking)
    {
        HelpFolders h;
        const auto stored = h.MakePages(h.folders.ProgramFile("installed/help"));
        // `stored` is a folder the option can point at. `shipped` is the program's own help
        // folder, used when the option is empty.
        const auto shipped = h.MakePages(ProgramHelpFolder());
        struct Case {
            std::string option;
            int language;
            std::filesystem::path page;
        };
        // The option may end in "/" or not. English, the user language and an unknown index (-1)
        // all open index.html, and German opens dindex.html. An empty option falls back to the
        // shipped folder.
        const Case cases[] = {
            { stored.string() + "/", kLanguageEnglish, stored / "index.html" },
            { stored.string() + "/", kLanguageGerman, stored / "dindex.html" },
            { stored.string(), kLanguageUser, stored / "index.html" },
            { stored.string(), -1, stored / "index.html" },
            { "", kLanguageGerman, shipped / "dindex.html" },
        };
        for (const Case& c : cases) {
            h.options.SetzmHelpFileLocation(c.option);
            EXPECT_EQ(LocateHelpPage(h.options, c.language, h.dialogs), c.page)
                << c.option << " in language " << c.language;
            // Finding an existing page never rewrites the option, not even to add or drop the
            // trailing slash.
            EXPECT_EQ(h.options.zmHelpFileLocation(), c.option);
        }
        EXPECT_TRUE(h.dialogs.calls.empty());
    }

    TEST(HelpPages, aMissingPageIsAskedForAndItsFolderBecomesTheOption)
    {
        HelpFolders h;
        // Only the English page where the option points: German asks.
        const auto stored = h.folders.ProgramFile("old");
        // Only the English page is written, so the German page is missing where the option points.
        WriteBytes(stored / "index.html", "<html></html>");
        h.options.SetzmHelpFileLocation(stored.string() + "/");
        const auto moved = h.MakePages(h.folders.ProgramFile("moved/help"));
        // The chosen path contains "/./". The expectations show both the result and the new option
        // come out normalised, as moved/dindex.html and moved plus "/".
        h.dialogs.files = { (moved / "." / "dindex.html").string() };

        EXPECT_EQ(LocateHelpPage(h.options, kLanguageGerman, h.dialogs), moved / "dindex.html");
        ASSERT_EQ(h.dialogs.calls.size(), 1u);
        // The dialog's title is the language table's text in the requested language, its starting
        // text is the option as stored, and the language index is passed through.
        EXPECT_EQ(h.dialogs.calls[0].title, LookupTextIn("nbl_HelpWhereisFile", kLanguageGerman));
        EXPECT_EQ(h.dialogs.calls[0].text, stored.string() + "/");
        EXPECT_EQ(h.dialogs.calls[0].languageIndex, kLanguageGerman);
        EXPECT_EQ(h.options.zmHelpFileLocation(), moved.string() + "/");
        // Found there from now on.
        EXPECT_EQ(LocateHelpPage(h.options, kLanguageGerman, h.dialogs), moved / "dindex.html");
        // One file dialog across both calls: the second call found the page through the updated
        // option.
        EXPECT_EQ(h.dialogs.fileDialogs, 1);
    }

    TEST(HelpPages, cancellingOrChoosingNothingThatExistsKeepsTheOption)
    {
        HelpFolders h;
        h.options.SetzmHelpFileLocation("/nonexistent/help/");
        // The first answer cancels and the second names a file that does not exist. Both leave the
        // option unchanged and return no page.
        h.dialogs.files = { std::nullopt, h.folders.ProgramFile("gone/index.html").string() };
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(LocateHelpPage(h.options, kLanguageEnglish, h.dialogs), std::nullopt);
            EXPECT_EQ(h.options.zmHelpFileLocation(), "/nonexistent/help/");
        }
        EXPECT_EQ(h.dialogs.fileDialogs, 2);
    }

    // The program's Help menu, with the browser recorded.
    class BrowsingAction : public TfAction {
    public:
        std::vector<std::string> opened;

    protected:
        // Records the file or address instead of starting a browser.
        void OpenInBrowser(const std::string& fileOrAddress) override
        {
            opened.push_back(fileOrAddress);
        }
    };

    TEST(HelpPages, theHelpMenuOpensTheGermanPageAndTheUsersPageInTheBrowser)
    {
        HelpFolders h;
        const auto shipped = h.MakePages(ProgramHelpFolder());
        BrowsingAction form;
        // With an empty option and German chosen, Help opens the shipped German page, and the
        // users' page opens kUsersPageAddress, in that order.
        form.Opt().SetzmHelpFileLocation("");
        form.SetLanguage(kLanguageGerman);
        form.ShowHelp();
        form.OpenUsersPage();
        EXPECT_EQ(form.opened,
            (std::vector<std::string> {
                (shipped / "dindex.html").string(), std::string(kUsersPageAddress) }));
    }

    TEST(HelpPages, aBrowserThatCannotStartIsReported)
    {
        HelpFolders h;
        // The message's two %s receive the address and the reason. The title key stays
        // untranslated because this language file lacks it.
        h.folders.WriteProgramFile("english.lng", "[Messages]\nnbl_BrowserOpenError=No %s: %s\n");
        const char* path = std::getenv("PATH");
        const std::string saved = path ? path : "";
        // PATH points at a folder with no programs, so xdg-open cannot be found. The saved value
        // is restored right after.
        setenv("PATH", h.folders.ProgramFile("no-programs").c_str(), 1);
        {
            TfAction form;
            form.OpenUsersPage();
        }
        setenv("PATH", saved.c_str(), 1);
        ASSERT_EQ(h.dialogs.Errors().size(), 1u);
        EXPECT_EQ(h.dialogs.Errors()[0],
            "nbl_BrowserOpenErrorTitel: No " + std::string(kUsersPageAddress)
                + ": xdg-open was not found in PATH");
    }

} // namespace
} // namespace nd::test
