// Program start and close without the window: the first start, the start sheet in the per-user
// folder before the shipped one, the file named on the command line, and saving the state.
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXDSP.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "support/RecordingDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nd::test {
namespace {

    // Checks what the form does on its first show, on later shows and when the start sheet is
    // saved, all without opening a window. Each test builds a TfAction and shows it through Show,
    // which clears the bridge's link factory before FirstShow. The test then reads back options,
    // nodes and save state, and ends with Close, which stops the file timer's thread. The fixture
    // gives every test its own data folders, a queued GUI dispatcher installed for the test's
    // length, recorded dialogs that answer no, and an English locale that a test may override.
    struct ProgramStart : ::testing::Test {
        ScopedDataFolders folders;
        QueuedGuiDispatcher gui;
        // Declared after gui, so the dispatcher it installs already exists: members are built in
        // declaration order.
        ScopedGuiDispatcher installed { &gui };
        RecordingDialogs dialogs;
        // English unless a test sets its own LC_ALL, so the language picked on a first start is
        // predictable.
        ScopedEnvironment locale { "LC_ALL", "en_GB.UTF-8" };

        // A question, were one asked, is answered "no": nothing is saved unasked.
        ProgramStart() { dialogs.answer = kAnswerNo; }

        // A sheet whose cloud runs that many generators.
        static std::string SheetWithGenerators(TfAction& form, int generators)
        {
            // The sheet is written to a scratch folder that is removed on return. Only its bytes
            // are kept, so a test can place them in either data folder.
            TempFolder scratch;
            form.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(generators);
            EXPECT_TRUE(form.SaveSheetFile((scratch.Path() / "s.nbx").string()));
            return ReadBytes(scratch.Path() / "s.nbx");
        }

        static int Generators(const TfAction& form)
        {
            return form.Node<TzmDXTransCloud>("Cloud")->zmDXGenerators();
        }

        // Every test calls this before its form goes out of scope, so the timer thread is stopped
        // first.
        static void Close(TfAction& form) { form.GrafikFileTimer().SetzmDXThreadRun(false); }

        // The first show, with the bridge's listener left out: plug-ins of other tests running
        // at the same time must not find this form.
        static void Show(TfAction& form, const std::string& argument = "")
        {
            form.VST().SetLinkFactory(nullptr);
            form.FirstShow(argument);
        }
    };

    TEST_F(ProgramStart, TheFirstStartOnAGermanSystemSwitchesToGermanAndLaterStartsKeepTheChoice)
    {
        // An Austrian German locale must count as German: language 1 is asserted below for the
        // options, the form and the devices.
        const ScopedEnvironment german("LC_ALL", "de_AT.UTF-8");
        {
            TfAction form;
            Show(form);
            EXPECT_EQ(form.Opt().zmStartCount(), 1);
            EXPECT_EQ(form.Opt().zmLanguage(), 1);
            EXPECT_EQ(form.Language(), 1);
            EXPECT_EQ(form.DirectX().zmDXLanguage(), 1) << "the devices speak it too";
            EXPECT_FALSE(form.Opt().zmLastSheetDir().empty());
            Close(form);
        }
        TfAction later;
        // A start count above zero makes this a later start. The count goes from 4 to 5, and the
        // language the user set stays 0 instead of following the German locale.
        later.Opt().SetzmStartCount(4);
        later.Opt().SetzmLanguage(0); // the user chose English since
        Show(later);
        EXPECT_EQ(later.Opt().zmLanguage(), 0);
        EXPECT_EQ(later.Opt().zmStartCount(), 5);
        Close(later);
    }

    TEST_F(ProgramStart, TheUsersStartSheetComesFirstThenTheShippedOneAndUndoAndTimerRunAfter)
    {
        {
            TfAction maker;
            // The same maker is reused: its cloud is set to 11 for the shipped sheet, then to 23
            // for the per-user one, so the generator count shows which file was loaded.
            folders.WriteProgramFile("NimbuloDovo.nbx", SheetWithGenerators(maker, 11));
            folders.WriteUserFile("NimbuloDovo.nbx", SheetWithGenerators(maker, 23));
        }
        {
            TfAction form;
            Show(form);
            EXPECT_EQ(Generators(form), 23);
            // Loading the start sheet leaves the document untitled and unmodified; it does not
            // take the start sheet's name.
            EXPECT_EQ(form.Save().zmFileName(), "Untitled");
            EXPECT_FALSE(form.Save().zmModified());
            EXPECT_TRUE(form.Undo().zmEnabled());
            EXPECT_TRUE(form.GrafikFileTimer().zmDXEnabled());
            Close(form);
        }
        // With the per-user sheet gone, the next start falls back to the shipped one, which has 11
        // generators.
        std::filesystem::remove(folders.UserFile("NimbuloDovo.nbx"));
        TfAction form;
        Show(form);
        EXPECT_EQ(Generators(form), 11);
        Close(form);
        EXPECT_TRUE(dialogs.Errors().empty()) << dialogs.Errors().front();
    }

    TEST_F(ProgramStart, ASheetNamedInCapitalsOnTheCommandLineLoadsAfterTheStartSheet)
    {
        TempFolder elsewhere;
        {
            TfAction maker;
            folders.WriteUserFile("NimbuloDovo.nbx", SheetWithGenerators(maker, 23));
            WriteBytes(elsewhere.Path() / "LIVE.NBX", SheetWithGenerators(maker, 42));
        }
        TfAction form;
        // The capitalised .NBX name must still be taken as a sheet. Reading 42 rather than 23
        // shows that it was loaded after the start sheet and replaced it, and the save name
        // becomes its full path.
        Show(form, (elsewhere.Path() / "LIVE.NBX").string());
        EXPECT_EQ(Generators(form), 42);
        EXPECT_EQ(form.Save().zmFileName(), (elsewhere.Path() / "LIVE.NBX").string());
        Close(form);
    }

    TEST_F(ProgramStart, ClosingSavesTheStartSheetInTheUsersFolderAndTheNextStartFindsIt)
    {
        {
            TfAction form;
            Show(form);
            form.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(31);
            EXPECT_TRUE(form.SaveStartSheet());
            Close(form);
        }
        // ASSERT, not EXPECT: without the file, the next start's reading would say nothing about
        // where the sheet was saved.
        ASSERT_TRUE(std::filesystem::exists(folders.UserFile("NimbuloDovo.nbx")));
        TfAction next;
        Show(next);
        EXPECT_EQ(Generators(next), 31);
        Close(next);
    }

    TEST_F(ProgramStart, ASaveOfTheStartSheetWithNowhereToGoIsReported)
    {
        TfAction form;
        // The form is built first, and only then are both variables taken away for the rest of the
        // test. SaveStartSheet then has no user folder to write to, so it must fail with exactly
        // one error that mentions the start sheet.
        const ScopedEnvironment noData("XDG_DATA_HOME", nullptr);
        const ScopedEnvironment noHome("HOME", nullptr);
        EXPECT_FALSE(form.SaveStartSheet());
        const std::vector<std::string> errors = dialogs.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("start sheet"), std::string::npos) << errors[0];
    }

} // namespace
} // namespace nd::test
