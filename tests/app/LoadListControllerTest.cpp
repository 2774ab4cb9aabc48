// The load list on the program's form: relocating sheets that moved, refusing damaged lists,
// sheets that fail to load, stepping by keys and clicks through the program actions, the step
// time, auto save and the list kept in the per-user data folder.
#include "app/LoadListController.h"
#include "app/ActionTable.h"
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXUndo.h"
#include "nodes/TzmDXTransDCO.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Records the actions the form performed, as the MIDI feedback would see them.
    class ActionRecordingForm : public TfAction {
    public:
        // Each action number and value, in the order the form performed them.
        std::vector<std::pair<int, double>> done;

    protected:
        void ActionDone(int action, Component*, double value) override
        {
            done.emplace_back(action, value);
        }
    };

    // Member order matters: the folders and the dialog recorder exist before the form is built,
    // and `list` refers into `form`, so it must come after it.
    struct LoadListOnForm : ::testing::Test {
        ScopedDataFolders folders;
        TempFolder work;
        RecordingDialogs dialogs;
        ActionRecordingForm form;
        LoadListController& list = form.ListControl();

        std::string PathOf(const std::string& name) const { return (work.Path() / name).string(); }
        // A sheet whose oscillator runs at hz, saved from the form (one form lives at a time);
        // the form's own oscillator then runs elsewhere, so a load shows.
        std::string Sheet(const std::string& name, double hz)
        {
            // Saves with DCO1 at hz, then moves DCO1 to 99 and marks the form unchanged, so a
            // later load shows in Frequency.
            auto* dco = form.Node<TzmDXTransDCO>("DCO1");
            dco->SetzmDXFrequency(hz);
            const std::string path = PathOf(name);
            EXPECT_TRUE(form.SaveSheetFile(path));
            dco->SetzmDXFrequency(99);
            form.Save().SetzmModified(false);
            return path;
        }
        // Writes a load list file holding the given paths, each with an empty second field, and
        // the stored selection index.
        std::string ListFile(
            const std::string& name, std::vector<std::string> paths, int selected = 0)
        {
            LoadListContents contents;
            contents.selected = selected;
            for (std::string& p : paths)
                contents.items.push_back({ std::move(p), {} });
            const std::string path = PathOf(name);
            WriteLoadListFile(path, contents);
            return path;
        }
        std::vector<std::string> Paths() const
        {
            std::vector<std::string> paths;
            for (const TLoadListItem& item : list.List().Items())
                paths.push_back(item.path);
            return paths;
        }
        // DCO1's frequency tells which sheet is loaded: the hz it was saved with, or 99 when none
        // has been loaded since the last save.
        double Frequency() const { return form.Node<TzmDXTransDCO>("DCO1")->zmDXFrequency(); }
    };

    TEST_F(LoadListOnForm, RelocatesSheetsThatMovedAndAsksWhereTheOthersAre)
    {
        // a.nbx lies beside the list, and b.nbx in the second NBX search folder, after a
        // nonexistent one. c.nbx is in the program folder and d.nbx at its stored path. e.nbx is
        // found only by asking, and f.nbx is asked for and cancelled.
        const std::string nbxFolder = (work.Path() / "more").string();
        WriteBytes(PathOf("lists/a.nbx"), "a");
        WriteBytes(nbxFolder + "/b.nbx", "b");
        folders.WriteProgramFile("c.nbx", "c");
        WriteBytes(PathOf("here/d.nbx"), "d");
        WriteBytes(PathOf("chosen/e.nbx"), "e");
        form.Opt().SetzmNBXPaths("/nonexistent;" + nbxFolder);
        dialogs.files = { PathOf("chosen/e.nbx"), std::nullopt };
        // Windows paths, with backslashes or mixed separators, are relocated by file name. The
        // second a.nbx after f.nbx is never read, because the cancel ends the reading.
        const std::string listFile = ListFile("lists/moved.nbl",
            { "C:\\Sounds\\a.nbx", "/old/place/b.nbx", "D:/mixed\\c.nbx", PathOf("here/d.nbx"),
                "C:\\gone\\e.nbx", "C:\\gone\\f.nbx", "C:\\Sounds\\a.nbx" },
            9);

        ASSERT_TRUE(list.Read(listFile));
        EXPECT_EQ(Paths(),
            (std::vector<std::string> { PathOf("lists/a.nbx"), nbxFolder + "/b.nbx",
                folders.ProgramFile("c.nbx").string(), PathOf("here/d.nbx"),
                PathOf("chosen/e.nbx") }))
            << "\"Cancel\" for f.nbx ends the reading with the entries found so far";
        ASSERT_EQ(dialogs.fileDialogs, 2);
        EXPECT_EQ(dialogs.calls[0].title, LangText("nbl_LoadListWhereIs") + " e.nbx ?");
        EXPECT_EQ(dialogs.calls[1].title, LangText("nbl_LoadListWhereIs") + " f.nbx ?");
        // The stored selection 9 is held to the last of the five entries read, index 4.
        EXPECT_EQ(list.List().Selected(), 4) << "the stored selection, held to the list";
        // Reading a list loads no sheet and leaves the list unmodified.
        EXPECT_EQ(list.List().LoadedIndex(), LoadList::kNone);
        EXPECT_EQ(list.FileName(), listFile);
        EXPECT_FALSE(list.List().Modified());
        EXPECT_TRUE(dialogs.Errors().empty());
    }

    TEST_F(LoadListOnForm, ADamagedForeignOrMissingListIsRefusedAndTheListStays)
    {
        const std::string good = ListFile("good.nbl", { Sheet("a.nbx", 300), Sheet("b.nbx", 400) });
        ASSERT_TRUE(list.Read(good));
        const std::string damaged = PathOf("damaged.nbl");
        // The damaged copy is the good file without its last two bytes.
        WriteBytes(damaged, ReadBytes(good).substr(0, ReadBytes(good).size() - 2));
        const std::string foreign = PathOf("a.nbx");
        const std::string missing = PathOf("missing.nbl");
        for (const std::string& bad : { damaged, foreign, missing }) {
            // Cleared each round, so exactly one error must come from each refused file.
            dialogs.calls.clear();
            EXPECT_FALSE(list.Read(bad)) << bad;
            ASSERT_EQ(dialogs.Errors().size(), 1u) << bad;
            if (bad != missing) { // the missing file's text comes from the language files
                EXPECT_NE(dialogs.Errors()[0].find(bad), std::string::npos) << dialogs.Errors()[0];
            }
            // A refused file leaves the good list's two entries and file name in place.
            EXPECT_EQ(list.List().Count(), 2) << bad;
            EXPECT_EQ(list.FileName(), good) << bad;
        }
        // After the loop the recorder holds only the missing list's error.
        EXPECT_NE(dialogs.Errors()[0].find("FileNotExists"), std::string::npos)
            << "the missing file";
    }

    TEST_F(LoadListOnForm, ASheetThatFailsToLoadIsNotTakenForLoadedAndIsTriedAgain)
    {
        const std::string good = Sheet("good.nbx", 300);
        const std::string broken = PathOf("broken.nbx");
        WriteBytes(broken, "this is no sheet");
        ASSERT_TRUE(list.Read(ListFile("list.nbl", { good, broken })));
        list.LoadEntry(0);
        EXPECT_EQ(list.List().LoadedIndex(), 0);
        EXPECT_DOUBLE_EQ(Frequency(), 300);

        dialogs.calls.clear();
        list.LoadEntry(1);
        // A failed load leaves no entry loaded but keeps the selection on it, reports the file,
        // and leaves the earlier sheet's settings playing.
        EXPECT_EQ(list.List().LoadedIndex(), LoadList::kNone);
        EXPECT_EQ(list.List().Selected(), 1);
        ASSERT_FALSE(dialogs.Errors().empty());
        EXPECT_NE(dialogs.Errors().back().find(broken), std::string::npos)
            << dialogs.Errors().back();
        EXPECT_DOUBLE_EQ(Frequency(), 300) << "the sheet loaded before plays on";

        // Overwrites broken.nbx with a real sheet at 500 Hz.
        Sheet("broken.nbx", 500); // mended
        list.LoadEntry(1);
        EXPECT_EQ(list.List().LoadedIndex(), 1) << "choosing it again tries again";
        EXPECT_DOUBLE_EQ(Frequency(), 500);
    }

    TEST_F(LoadListOnForm, KeysClicksAndTheEntryFieldStepThroughTheProgramActions)
    {
        ASSERT_TRUE(list.Read(ListFile("list.nbl", { Sheet("a.nbx", 300), Sheet("b.nbx", 400) })));
        struct Case {
            const char* what;
            void (*press)(LoadListController&);
            double frequency;
        };
        // The cases run in order on one list, each starting from the entry the previous one
        // loaded. F3 names a third entry that does not exist, and loads the second.
        const std::vector<Case> cases {
            { "F3 on two entries loads the second", [](LoadListController& l) { l.FunctionKey(3); },
                400 },
            { "F11 loads the previous", [](LoadListController& l) { l.FunctionKey(11); }, 300 },
            { "F11 at the top does nothing", [](LoadListController& l) { l.FunctionKey(11); },
                300 },
            { "F12 loads the next", [](LoadListController& l) { l.FunctionKey(12); }, 400 },
            { "F1 loads the first", [](LoadListController& l) { l.FunctionKey(1); }, 300 },
            { "a number above the count is the last",
                [](LoadListController& l) { l.EntryNumberTyped(9); }, 400 },
            { "a number below 1 is the first",
                [](LoadListController& l) { l.EntryNumberTyped(-2); }, 300 },
            { "a click loads", [](LoadListController& l) { l.Click(1); }, 400 },
        };
        for (const Case& c : cases) {
            c.press(list);
            EXPECT_DOUBLE_EQ(Frequency(), c.frequency) << c.what;
        }
        // F1 and F3 record action 2 with the key's number, 1 or 3. Typed numbers record action 2
        // with the clamped entry number: 9 gives 2 and -2 gives 1. F11 records 3 with 1 even at
        // the top, and F12 records 4 with 1. The click records 2 with 2, then 5 with 0.
        const std::vector<std::pair<int, double>> expected { { 2, 3 }, { 3, 1 }, { 3, 1 }, { 4, 1 },
            { 2, 1 }, { 2, 2 }, { 2, 1 }, { 2, 2 }, { 5, 0 } };
        EXPECT_EQ(form.done, expected)
            << "every step went through the actions; a click stops the run";

        // A click on the loaded entry loads nothing but still stops the run (whose first start
        // loaded the first entry).
        form.ExecuteAction(kActionLoadListRun, 1);
        EXPECT_TRUE(form.Opt().zmLoadListRun());
        EXPECT_EQ(list.List().LoadedIndex(), 0);
        form.done.clear();
        // Clicking entry 0, which is already loaded, records only action 5 with 0 and switches the
        // run off.
        list.Click(0);
        EXPECT_EQ(form.done, (std::vector<std::pair<int, double>> { { 5, 0 } }));
        EXPECT_FALSE(form.Opt().zmLoadListRun());
    }

    TEST_F(
        LoadListOnForm, ReselectingTheLoadedEntryReloadsOnlyAChangedSheetAndAutoSaveKeepsTheChange)
    {
        const std::string a = Sheet("a.nbx", 300);
        ASSERT_TRUE(list.Read(ListFile("list.nbl", { a, Sheet("b.nbx", 400) })));
        list.LoadEntry(0);
        form.Node<TzmDXTransDCO>("DCO1")->SetzmDXFrequency(333);
        ASSERT_TRUE(form.Save().zmModified());
        // Without auto save, choosing the loaded but changed entry reloads it from its file and
        // drops the 333.
        list.LoadEntry(0);
        EXPECT_DOUBLE_EQ(Frequency(), 300) << "without auto save the change is discarded";

        // Switching auto save on asks first: No leaves it off, Yes turns it on.
        dialogs.answer = kAnswerNo;
        list.SetAutoSave(true);
        EXPECT_FALSE(list.AutoSave()) << "switched on only on Yes";
        dialogs.answer = kAnswerYes;
        list.SetAutoSave(true);
        EXPECT_TRUE(list.AutoSave());
        form.Node<TzmDXTransDCO>("DCO1")->SetzmDXFrequency(333);
        // With auto save, the changed sheet is saved into a.nbx and then loaded, so 333 stays.
        list.LoadEntry(0);
        EXPECT_DOUBLE_EQ(Frequency(), 333) << "saved into the entry's file, then loaded from it";
        form.Node<TzmDXTransDCO>("DCO1")->SetzmDXFrequency(111);
        // Marked unchanged, the loaded entry is not reloaded, so 111 stays although the file holds
        // 333.
        form.Save().SetzmModified(false);
        list.LoadEntry(0);
        EXPECT_DOUBLE_EQ(Frequency(), 111) << "the loaded, unchanged entry is not loaded again";
    }

    TEST_F(LoadListOnForm, TheStepTimeRecordsUndoOnlyWhenItChanges)
    {
        const int undoBefore = form.Undo().zmUndoAvail();
        // Setting the step time it already has records no undo and does not mark the sheet
        // modified.
        form.ExecuteAction(kActionLoadListTime, list.Run().StepSeconds());
        EXPECT_EQ(form.Undo().zmUndoAvail(), undoBefore);
        EXPECT_FALSE(form.Save().zmModified());
        form.ExecuteAction(kActionLoadListTime, 2.5);
        EXPECT_EQ(list.Run().StepSeconds(), 2.5);
        EXPECT_TRUE(form.Save().zmModified());
        // NaN and then 0 are set, and the result is 0.05, the field's lower bound.
        form.ExecuteAction(kActionLoadListTime, std::nan(""));
        form.ExecuteAction(kActionLoadListTime, 0);
        EXPECT_EQ(list.Run().StepSeconds(), 0.05) << "held to the field's range";
        EXPECT_EQ(form.LoadListStepTime(), 0.05) << "and written into sheets";
    }

    TEST(LoadListKept, InThePerUserFolderAndReadUntitledAtTheNextStartElseTheSampleList)
    {
        ScopedDataFolders folders;
        RecordingDialogs dialogs;
        std::string kept;
        std::vector<std::string> paths;
        {
            // Nothing kept yet: the sample list beside the program.
            TfAction form;
            LoadListController& list = form.ListControl();
            folders.WriteProgramFile("samples/x.nbx", "x");
            // The sample list beside the program names x.nbx by a Windows path. Reading it at
            // start relocates the entry to samples/x.nbx in the program folder.
            WriteLoadListFile(folders.ProgramFile("samples/samples.nbl").string(),
                { 0, { { "C:\\Program Files\\Samples\\x.nbx", {} } } });
            list.ReadAtStart();
            ASSERT_EQ(list.List().Count(), 1);
            EXPECT_EQ(list.List().Path(0), folders.ProgramFile("samples/x.nbx").string());
            // The sample list is read untitled, so saving it asks for a name instead of
            // overwriting it.
            EXPECT_EQ(list.FileName(), kUntitledLoadList) << "saving asks for a name";

            folders.WriteProgramFile("y.nbx", "y");
            list.InsertFile(folders.ProgramFile("y.nbx").string());
            list.Select(1);
            // At exit the list goes into the per-user folder under kKeptLoadListName. Its bytes
            // and paths are kept for the next start.
            ASSERT_TRUE(list.SaveAtExit());
            kept = ReadBytes(folders.UserFile(kKeptLoadListName));
            paths = { list.List().Path(0), list.List().Path(1) };
        }
        {
            TfAction next;
            // The next form reads the kept list at start: same paths, selection 1, still untitled.
            next.ListControl().ReadAtStart();
            ASSERT_EQ(next.ListControl().List().Count(), 2);
            EXPECT_EQ(next.ListControl().List().Path(0), paths[0]);
            EXPECT_EQ(next.ListControl().List().Path(1), paths[1]);
            EXPECT_EQ(next.ListControl().List().Selected(), 1);
            EXPECT_EQ(next.ListControl().FileName(), kUntitledLoadList);
            ASSERT_TRUE(next.ListControl().SaveAtExit());
        }
        // Reading and saving again must reproduce the kept file byte for byte.
        EXPECT_EQ(ReadBytes(folders.UserFile(kKeptLoadListName)), kept)
            << "read and kept again, byte for byte";
        EXPECT_TRUE(dialogs.Errors().empty());
    }

} // namespace
} // namespace nd::test
