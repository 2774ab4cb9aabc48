/*
 * Tests how the engine's load and save lists move a sheet between components and files. A save
 * followed by a load restores the component's values. A failed save leaves the previous file
 * untouched and reports one error dialog. A missing, blocking or damaged file fails without
 * changing the component. Stored file names are looked up in alternative folders and then the
 * program folder, built-in sheets load by name and type, and the modified flag and its event
 * follow changes. Each test builds a fresh Files fixture and then reads what the recording dialogs
 * were asked to show.
 */
#include "engine/BuiltinSheets.h"
#include "engine/TzmWStreamLoad.h"
#include "engine/TzmWStreamSave.h"

#include "engine/SheetBytes.h"
#include "engine/SheetTestComponent.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace nd::test {
namespace {

    namespace fs = std::filesystem;

    // The English texts of the file questions, as the shipped language file has them.
    const char* kEnglishFileTexts = "[Messages]\r\n"
                                    "CzmW_TSaveFileQuery=Save changes from %s: %s ?\r\n"
                                    "CzmW_TSaveFileQueryTitel=Current %s not saved\r\n"
                                    "CzmW_TFileOverwrite=Overwrite %s: %s ?\r\n"
                                    "CzmW_TFileOverwriteTitel=Save %s\r\n"
                                    "CzmW_FileNotExists=Can\xB4t find %s: %s\r\n"
                                    "CzmW_TFileNotExistsTitel=Open %s\r\n";

    // A form with an open list, a save list and one test component "A" (1, 1.5, "a") in both,
    // a temporary folder, English texts and recording dialogs.
    struct Files {
        ScopedDataFolders folders;
        TempFolder dir;
        RecordingDialogs dialogs;
        // The lists and the component below are created with this form as their owner.
        Component form { nullptr };
        TzmWStreamLoad* open = new TzmWStreamLoad(&form);
        TzmWStreamSave* save = new TzmWStreamSave(&form);
        TzmTestComponent* a = new TzmTestComponent(&form, "A");
        // Counts zmOnModified calls on the save list. The handler is installed only after the
        // constructor clears the flag, so the fixture's own setup is never counted.
        int modifiedEvents = 0;

        Files()
        {
            // Language index 0 takes its dialog titles and texts from this file, and the tests
            // compare the recorded dialogs against these texts with the %s filled in.
            folders.WriteProgramFile("english.lng", kEnglishFileTexts);
            // Both lists get the same stream name, which the dialogs put in place of the first %s.
            for (TzmWStreamList* list :
                { static_cast<TzmWStreamList*>(open), static_cast<TzmWStreamList*>(save) })
                list->SetzmStreamName("Nimbulo-Sheet");
            // Joining A to both lists is what lets a save write it and a load fill it.
            a->zmStreamLink().SetzmStreamLoad(open);
            a->zmStreamLink().SetzmStreamSave(save);
            // Set goes through ChangeValue, which marks the save list modified, so the next line
            // clears the flag and each test starts unmodified.
            a->Set(1, 1.5, "a");
            save->SetzmModified(false);
            save->zmOnModified = [this](Component*) { ++modifiedEvents; };
        }

        // The name may include subfolders, as in one/here.nbx, and an empty name gives the folder
        // itself.
        std::string File(const std::string& name) const { return (dir.Path() / name).string(); }
    };

    // Bytes of a complete sheet holding only component A with the int i. It serves as a file to
    // cut short and as a built-in sheet.
    std::string SheetWithA(int i)
    {
        return SheetBytes()
            .Banner()
            .Identify("zmWStream")
            .Component("TzmTestComponent", "A", TestComponentData("A", i, 0.5, "t"))
            .End()
            .Text();
    }

} // namespace

TEST(SheetFiles, savedSheetLoadsBackAndTheSheetCountsAsUnmodified)
{
    Files f;
    f.a->Set(5, 5.5, "five");
    ASSERT_TRUE(f.save->zmModified());
    f.save->SetzmFileName(f.File("five.nbx"));
    // A successful save must fire zmOnModified exactly once, even though the flag ends up false.
    const int eventsBefore = f.modifiedEvents;
    EXPECT_TRUE(f.save->SaveToFile(0));
    EXPECT_FALSE(f.save->zmModified());
    EXPECT_EQ(f.modifiedEvents, eventsBefore + 1);
    // Saving to a file that does not exist yet asks no question and reports no error.
    EXPECT_TRUE(f.dialogs.calls.empty());

    // A is changed after saving, so the values checked after the load can only have come from the
    // file.
    f.a->Set(6, 6.5, "six");
    f.open->SetzmFileName(f.File("five.nbx"));
    EXPECT_TRUE(f.open->LoadFromFile(0));
    EXPECT_EQ(f.a->zmTestInt(), 5);
    EXPECT_EQ(f.a->zmTestText(), "five");
}

TEST(SheetFiles, failedSaveKeepsThePreviousFileReportsTheErrorAndStaysModified)
{
    struct Case {
        const char* what;
        std::function<std::string(Files&)> prepare; // returns the file name to save to
    };
    const Case cases[] = {
        { "a folder that does not exist", [](Files& f) { return f.File("missing/sheet.nbx"); } },
        { "a temporary file that cannot be created",
            [](Files& f) {
                const std::string file = f.File("sheet.nbx");
                // A folder with the name the save uses for its temporary file (sheet name, .tmp-
                // and the process id) stops that file from being created before the target is
                // touched.
                fs::create_directory(file + ".tmp-" + std::to_string(::getpid()));
                return file;
            } },
        { "a member whose data cannot be written",
            [](Files& f) {
                // Reports one byte more than it writes, so the written size disagrees with the
                // computed one. It joins only the save list, and A still joins both.
                auto* wrong = new MiscountingComponent(&f.form, "Wrong");
                wrong->zmStreamLink().SetzmStreamSave(f.save);
                return f.File("sheet.nbx");
            } },
        { "no file name", [](Files&) { return std::string(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        // Every case starts with an existing sheet.nbx whose content must survive the failed save.
        WriteBytes(f.File("sheet.nbx"), "the previous sheet");
        const std::string file = c.prepare(f);
        f.save->SetzmFileName(file);
        f.a->SetzmTestInt(9);
        ASSERT_TRUE(f.save->zmModified());

        EXPECT_FALSE(f.save->SaveToFile(0));
        EXPECT_TRUE(f.save->zmModified());
        // Always checks sheet.nbx, whichever name the case saved to. For the missing folder and
        // the empty name, the save never reaches it at all.
        EXPECT_EQ(ReadBytes(f.File("sheet.nbx")), "the previous sheet");
        // Exactly one dialog, an error rather than a question, titled with the save title for the
        // stream name.
        ASSERT_EQ(f.dialogs.calls.size(), 1u);
        EXPECT_FALSE(f.dialogs.calls[0].question);
        EXPECT_EQ(f.dialogs.calls[0].title, "Save Nimbulo-Sheet");
        EXPECT_FALSE(f.dialogs.calls[0].text.empty());
    }
}

TEST(SheetFiles, loadingAMissingFileShowsTheErrorInTheChosenLanguageAndReturnsFalse)
{
    struct Case {
        int languageIndex;
        const char* text; // before the file name
        const char* title;
    };
    const Case cases[] = {
        { 0, "Can\xC2\xB4t find Nimbulo-Sheet: ", "Open Nimbulo-Sheet" },
        { 1, "Nimbulo-Sheet nicht gefunden: ",
            "Nimbulo-Sheet \xC3\xB6"
            "ffnen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageIndex);
        Files f;
        // The German file is written in every case, but only language index 1 picks it up, while
        // index 0 keeps using the fixture's English file.
        f.folders.WriteProgramFile("german.lng",
            "[Messages]\r\nCzmW_FileNotExists=%s nicht gefunden: %s\r\n"
            "CzmW_TFileNotExistsTitel=%s \xF6"
            "ffnen\r\n");
        f.open->SetzmFileName(f.File("gone.nbx"));
        EXPECT_FALSE(f.open->LoadFromFile(c.languageIndex));
        ASSERT_EQ(f.dialogs.calls.size(), 1u);
        EXPECT_FALSE(f.dialogs.calls[0].question);
        // The second %s is the full file name exactly as set, so the expected text is the case's
        // prefix followed by that name.
        EXPECT_EQ(f.dialogs.calls[0].text, c.text + f.File("gone.nbx"));
        EXPECT_EQ(f.dialogs.calls[0].title, c.title);
        EXPECT_EQ(f.dialogs.calls[0].languageIndex, c.languageIndex);
        // A still holds the fixture's 1, so the failed load changed nothing.
        EXPECT_EQ(f.a->zmTestInt(), 1);
    }
}

TEST(SheetFiles, loadingAPipeFailsInsteadOfWaitingForIt)
{
    Files f;
    // Opening a named pipe that has no writer would block, and the load must reject it by throwing
    // StreamError instead of waiting.
    ASSERT_EQ(::mkfifo(f.File("pipe.nbx").c_str(), 0600), 0);
    f.open->SetzmFileName(f.File("pipe.nbx"));
    EXPECT_THROW(f.open->LoadFromFile(0), StreamError);
}

TEST(SheetFiles, damagedSheetFileFailsAndChangesNothing)
{
    Files f;
    std::string bytes = SheetWithA(7);
    // Cutting 10 bytes off the end leaves a sheet that cannot be read to its end.
    bytes.resize(bytes.size() - 10);
    WriteBytes(f.File("cut.nbx"), bytes);
    f.open->SetzmFileName(f.File("cut.nbx"));
    EXPECT_THROW(f.open->LoadFromFile(0), SheetError);
    // A keeps 1 and not 7, so any values applied before the failure must have been put back.
    EXPECT_EQ(f.a->zmTestInt(), 1);
}

TEST(SheetFiles, fileIsFoundByItsNameInTheAlternativeFoldersThenInTheProgramFolder)
{
    struct Case {
        const char* what;
        std::string stored;
        std::vector<std::string> holders; // folders (under the temporary one) that hold x.nbx
        std::string expectedFolder; // "" keeps the stored name
    };
    const std::vector<Case> cases = {
        { "Windows path, second folder", "C:\\Sounds\\x.nbx", { "two" }, "two" },
        { "first hit wins", "C:\\Sounds\\x.nbx", { "one", "two" }, "one" },
        { "forward slashes", "/old/place/x.nbx", { "two" }, "two" },
        { "mixed separators", "D:/mixed\\x.nbx", { "one" }, "one" },
        { "program folder last", "C:\\x.nbx", { "program" }, "program" },
        { "found nowhere", "C:\\x.nbx", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f;
        for (const std::string& holder : c.holders) {
            // "program" marks the program folder rather than a subfolder of the temporary one.
            if (holder == "program")
                f.folders.WriteProgramFile("x.nbx", "sheet");
            else
                WriteBytes(f.dir.Path() / holder / "x.nbx", "sheet");
        }
        // Search order: a folder that does not exist, an empty entry between the two semicolons,
        // then one, then two with a trailing slash.
        f.open->SetzmAlternativePath(
            f.File("missing") + ";;" + f.File("one") + ";" + f.File("two") + "/");
        // Setting the name does the lookup. Only the last part after either kind of separator is
        // tried in each folder and then in the program folder, and a name found nowhere is kept as
        // stored.
        f.open->SetzmFileName(c.stored);
        std::string expected = c.stored;
        if (c.expectedFolder == "program")
            expected = f.folders.ProgramFile("x.nbx").string();
        else if (!c.expectedFolder.empty())
            expected = (f.dir.Path() / c.expectedFolder / "x.nbx").string();
        EXPECT_EQ(f.open->zmFileName(), expected);
    }
}

TEST(SheetFiles, existingFileNameIsKeptAsItIs)
{
    Files f;
    // This file exists under its full name, so it is not searched for, even though folder one
    // holds a file with the same name.
    WriteBytes(f.File("here.nbx"), "sheet");
    WriteBytes(f.File("one/here.nbx"), "sheet");
    f.open->SetzmAlternativePath(f.File("one"));
    f.open->SetzmFileName(f.File("here.nbx"));
    EXPECT_EQ(f.open->zmFileName(), f.File("here.nbx"));
}

TEST(SheetFiles, builtinSheetLoadsByNameAndTypeAndAnUnknownOneFails)
{
    Files f;
    std::string padded = SheetWithA(42) + '\0'; // the built-in sheets carry a padding byte
    // Registered in upper case while the lookup below uses lower case, so name and type match
    // regardless of case.
    RegisterBuiltinSheet("NEWTEST", "NBX", { padded.begin(), padded.end() });
    f.open->SetzmResourceName("newtest");
    f.open->SetzmResourceType("nbx");
    EXPECT_TRUE(f.open->LoadFromResource());
    EXPECT_EQ(f.a->zmTestInt(), 42);
    // A known name with an unknown type throws SheetError instead of returning false.
    f.open->SetzmResourceType("XYZ");
    EXPECT_THROW(f.open->LoadFromResource(), SheetError);
}

TEST(SheetFiles, querySaveChangesAsksOnlyWhenModifiedAndReturnsTheAnswer)
{
    Files f;
    f.save->SetzmFileName("/sheets/a.nbx");
    // While the sheet is unmodified, the answer is kAnswerNo and no dialog is shown.
    EXPECT_EQ(f.save->QuerySaveChanges(0), kAnswerNo);
    EXPECT_TRUE(f.dialogs.calls.empty());
    f.a->SetzmTestInt(3);
    // Each answer set on the recording dialogs comes back unchanged, and each call asks again.
    for (int answer : { kAnswerYes, kAnswerNo, kAnswerCancel }) {
        f.dialogs.answer = answer;
        EXPECT_EQ(f.save->QuerySaveChanges(0), answer);
    }
    ASSERT_EQ(f.dialogs.calls.size(), 3u);
    EXPECT_TRUE(f.dialogs.calls[0].question);
    // The query fills in the stream name and then the file name as set.
    EXPECT_EQ(f.dialogs.calls[0].text, "Save changes from Nimbulo-Sheet: /sheets/a.nbx ?");
    EXPECT_EQ(f.dialogs.calls[0].title, "Current Nimbulo-Sheet not saved");
}

TEST(SheetFiles, confirmOverwriteAsksOnlyForAnExistingFile)
{
    Files f;
    // A file that does not exist needs no question and counts as confirmed.
    EXPECT_TRUE(TzmWStreamSave::ConfirmOverwrite(f.File("new.nbx"), "Nimbulo-Sheet", 0));
    EXPECT_TRUE(f.dialogs.calls.empty());
    WriteBytes(f.File("old.nbx"), "sheet");
    f.dialogs.answer = kAnswerNo;
    // For an existing file, the answer decides the result: kAnswerNo gives false and kAnswerYes
    // gives true.
    EXPECT_FALSE(TzmWStreamSave::ConfirmOverwrite(f.File("old.nbx"), "Nimbulo-Sheet", 0));
    f.dialogs.answer = kAnswerYes;
    EXPECT_TRUE(TzmWStreamSave::ConfirmOverwrite(f.File("old.nbx"), "Nimbulo-Sheet", 0));
    ASSERT_EQ(f.dialogs.calls.size(), 2u);
    EXPECT_EQ(f.dialogs.calls[0].text, "Overwrite Nimbulo-Sheet: " + f.File("old.nbx") + " ?");
    EXPECT_EQ(f.dialogs.calls[0].title, "Save Nimbulo-Sheet");
}

TEST(SheetFiles, modifiedStateFollowsChangesAndItsEventFiresWhenItBecomesTrue)
{
    Files f;
    f.a->SetzmTestInt(2);
    // This second change fires no event because the flag is already true.
    f.a->SetzmTestInt(3);
    EXPECT_TRUE(f.save->zmModified());
    EXPECT_EQ(f.modifiedEvents, 1);
    f.save->SetzmModified(true); // the setter always tells
    EXPECT_EQ(f.modifiedEvents, 2);
    // BeginLoading followed by Loaded leaves the flag false and still fires one more event.
    f.save->BeginLoading();
    f.save->Loaded();
    EXPECT_FALSE(f.save->zmModified());
    EXPECT_EQ(f.modifiedEvents, 3);
}

} // namespace nd::test
