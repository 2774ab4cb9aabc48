// The built-in sheets compiled into the program: each is registered under its name, loads into
// the form as the File menu loads it, and is a set-up of its own.
#include "app/ProgramBuiltinSheets.h"
#include "app/TfAction.h"
#include "engine/BuiltinSheets.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "nodes/TzmDXTransVol.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "support/DataFolders.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // The sheets play the sample sounds of the program's "samples" folder: the source tree's
    // "data" folder stands in for the program folder.
    struct SourceTreeProgramFolder {
        // The program folder points at the source tree's data, so the sheets find their samples.
        // The destructor clears it again, so later tests do not inherit it.
        SourceTreeProgramFolder()
        {
            SetProgramFolder(std::filesystem::path(ND_SOURCE_DIR) / "data");
        }
        ~SourceTreeProgramFolder() { SetProgramFolder({}); }
    };

    bool IsOpen(const TfAction& form, const char* volume)
    {
        // A volume node counts as open when it is above -60 dB; at -60 dB or below it counts as
        // closed.
        return form.Node<TzmDXTransVol>(volume)->zmDXVolumedB() > -60.0;
    }

    TEST(ProgramBuiltinSheets, everyBuiltinSheetLoadsThroughOpenWithoutAnErrorAndSetsItsSources)
    {
        struct Case {
            const char* name;
            bool liveInput; // VolInL open
            bool dryBus; // VolThruL open
            bool cloud; // VolCloudL open
            bool filePlays; // File1 playing
        };
        // The cases are in the order ProgramBuiltinSheetNames must return. Each flag tells whether
        // that route is open or that file plays after the sheet loads.
        const Case cases[] = {
            { "NEWRESET", true, false, true, false },
            { "NEWMUTE", false, false, false, false },
            { "NEWTHRU", true, true, false, false },
            { "NEWTOBLA", true, false, true, true },
            { "NEWNEWBIE", false, false, true, true },
            { "NEWDNEWBIE", false, false, true, true },
        };
        // Registration must come before asking for the names or looking up any sheet.
        RegisterProgramBuiltinSheets();
        std::vector<std::string> names;
        for (const Case& c : cases)
            names.push_back(c.name);
        EXPECT_EQ(ProgramBuiltinSheetNames(), names) << "the sheets in menu order";

        // Any dialog a load shows is recorded, so an empty record means the load raised no
        // message. The record is cleared after each sheet so every sheet is judged alone.
        RecordingDialogs dialogs;
        const SourceTreeProgramFolder programFolder;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NE(FindBuiltinSheet(c.name, "NBX"), nullptr);
            TfAction form;
            EXPECT_TRUE(form.LoadBuiltInSheet(c.name));
            // A built-in sheet loads under the name "Untitled" and is not marked as modified.
            EXPECT_EQ(form.Save().zmFileName(), "Untitled");
            EXPECT_FALSE(form.Save().zmModified());
            EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
            dialogs.calls.clear();
            EXPECT_TRUE(IsOpen(form, "VolOutL")) << "the outputs are open";
            EXPECT_EQ(IsOpen(form, "VolInL"), c.liveInput);
            EXPECT_EQ(IsOpen(form, "VolThruL"), c.dryBus);
            EXPECT_EQ(IsOpen(form, "VolCloudL"), c.cloud);
            EXPECT_EQ(form.Node<TzmDXTransFileIn>("File1")->zmDXPlay(), c.filePlays);
        }
    }

    TEST(ProgramBuiltinSheets, theSheetsDifferAndTheBeginnerSheetGreetsInItsLanguage)
    {
        RegisterProgramBuiltinSheets();
        const std::vector<std::string> names = ProgramBuiltinSheetNames();
        for (std::size_t a = 0; a < names.size(); ++a)
            for (std::size_t b = a + 1; b < names.size(); ++b) {
                // Every pair of registered sheets is compared once, 15 comparisons for six sheets,
                // so no two sheets share the same contents.
                EXPECT_NE(*FindBuiltinSheet(names[a], "NBX"), *FindBuiltinSheet(names[b], "NBX"))
                    << names[a] << " and " << names[b];
            }
        const SourceTreeProgramFolder programFolder;
        TfAction form;
        ASSERT_TRUE(form.LoadBuiltInSheet("NEWNEWBIE"));
        // rfind from position 0 checks that the memo starts with the greeting. Loading the second
        // sheet into the same form must replace the first sheet's memo.
        EXPECT_EQ(form.StoredWindowData().memo.rfind("Welcome!", 0), 0u);
        ASSERT_TRUE(form.LoadBuiltInSheet("NEWDNEWBIE"));
        EXPECT_EQ(form.StoredWindowData().memo.rfind("Willkommen!", 0), 0u);
    }

} // namespace
} // namespace nd::test
