/*
 * Ties the load list to the main form. LoadList holds the entries and selection, and LoadListRun
 * decides the timed steps. Each step the performer or the run takes is sent to the form as a
 * program action. Changed follows every edit; it stops the run when fewer than two entries remain
 * and then calls onChanged. Reading a list relocates its sheets and asks for the missing ones.
 * ReadAtStart and SaveAtExit keep the list between runs.
 */
#include "app/LoadListController.h"

#include "app/ActionTable.h"
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "engine/TzmDXDSPCustom.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "soundfiles/FindFileInPaths.h"
#include "support/DataFolders.h"
#include "support/Dialogs.h"
#include "support/FileQuestions.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace nd {
namespace LoadListControl {

    constexpr const char* kListKind = "Loadlist";
    constexpr const char* kListFilter = "Nimbulo Loadlist (*.nbl)|*.nbl|All Files (*.*)|*.*";
    constexpr const char* kSheetFilter = "Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*";
    // The range of the step-time field.
    constexpr double kMinStepSeconds = 0.05;
    constexpr double kMaxStepSeconds = 3600.0;
    constexpr int kFirstFunctionKey = 1;
    constexpr int kLastEntryKey = 10;
    constexpr int kPreviousKey = 11;
    constexpr int kNextKey = 12;

    // Keeps a closing "/" so a file name can be joined on; e.g. "/x/live.nbx" gives "/x/", and a
    // bare "live.nbx" gives an empty string.
    std::string FolderOf(const std::string& path)
    {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        return parent.empty() ? std::string() : parent.string() + "/";
    }

    // Splits at either separator, so a path written on Windows still yields its file name
    // elsewhere.
    std::string FileNameOf(const std::string& path)
    {
        const std::size_t slash = path.find_last_of("/\\");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

} // namespace LoadListControl

using namespace LoadListControl;

// The form is held by reference and must outlive the controller; the list starts empty and
// untitled, with auto save off.
LoadListController::LoadListController(TfAction& form)
    : form_(form)
{
}

int LoadListController::Language() const { return EngineLanguageIndex(); }

void LoadListController::Changed()
{
    // With fewer than two entries there is nothing to run through.
    if (!list_.Enabling().run && run_.Counting())
        SetRun(false);
    if (onChanged)
        onChanged();
}

// ---- stepping ----

void LoadListController::LoadEntry(int index)
{
    if (list_.Count() == 0)
        return;
    // Select clamps, so the index is read back rather than used as given; e.g. 9 in a list of
    // three loads entry 2.
    list_.Select(index);
    const int i = list_.Selected();
    // Reselecting the loaded entry still loads its file again when the sheet has unsaved changes;
    // with auto save on, those changes are saved first.
    if (i != list_.LoadedIndex() || form_.Save().zmModified()) {
        if (autoSave_ && form_.Save().zmModified())
            form_.SaveSheet();
        const std::string path = list_.Path(i);
        const bool loaded = form_.LoadSheet(path, listFolder_);
        list_.SetLoadedIndex(loaded ? i : LoadList::kNone);
        // A missing file was named by the sheet loader already.
        if (!loaded && SoundFileExists(path))
            CurrentDialogs().ShowError(
                "Entry " + std::to_string(i + 1) + " of the load list was not loaded: " + path,
                kListKind, Language());
        if (onEntryLoaded)
            onEntryLoaded(i, loaded);
    }
    Changed();
}

void LoadListController::Select(int index)
{
    list_.Select(index);
    Changed();
}

void LoadListController::Previous()
{
    if (list_.Selected() > 0)
        LoadEntry(list_.Selected() - 1);
}

void LoadListController::Next()
{
    // With an empty list, Selected is kNone and Count() - 1 is -1, so nothing loads.
    if (list_.Selected() < list_.Count() - 1)
        LoadEntry(list_.Selected() + 1);
}

void LoadListController::Click(int index)
{
    // Action entry numbers count from 1, so index 2 is sent as 3; the run action with 0 then
    // switches the run off.
    if (index != list_.LoadedIndex())
        form_.ExecuteAction(kActionLoadListNumber, index + 1);
    form_.ExecuteAction(kActionLoadListRun, 0);
}

void LoadListController::FunctionKey(int key)
{
    if (key >= kFirstFunctionKey && key <= kLastEntryKey)
        form_.ExecuteAction(kActionLoadListNumber, key);
    else if (key == kPreviousKey)
        form_.ExecuteAction(kActionLoadListUp, 1);
    else if (key == kNextKey)
        form_.ExecuteAction(kActionLoadListDown, 1);
}

void LoadListController::EntryNumberTyped(int number)
{
    // std::max keeps the upper bound at least 1, so with an empty list any number becomes 1.
    form_.ExecuteAction(kActionLoadListNumber, std::clamp(number, 1, std::max(1, list_.Count())));
}

void LoadListController::ToggleRun()
{
    // The action gets the opposite of the option's present value: 1 switches on, 0 switches off.
    form_.ExecuteAction(kActionLoadListRun, form_.Opt().zmLoadListRun() ? 0 : 1);
}

void LoadListController::ToggleRunBack()
{
    form_.ExecuteAction(kActionLoadListBackwards, form_.Opt().zmLoadListRunBack() ? 0 : 1);
}

void LoadListController::ToggleLoop()
{
    form_.ExecuteAction(kActionLoadListLoop, form_.Opt().zmLoadListLoop() ? 0 : 1);
}

LoadListPosition LoadListController::Position() const
{
    return { form_.Opt().zmLoadListRunBack(), form_.Opt().zmLoadListLoop(), list_.Selected(),
        list_.Count() };
}

// Turns a step decided by the run into the same program action a performer's key would send.
void LoadListController::Perform(const LoadListStep& step)
{
    switch (step.kind) {
    case LoadListStep::Kind::None:
        break;
    case LoadListStep::Kind::Goto:
        form_.ExecuteAction(kActionLoadListNumber, step.number);
        break;
    case LoadListStep::Kind::Previous:
        form_.ExecuteAction(kActionLoadListUp, 1);
        break;
    case LoadListStep::Kind::Next:
        form_.ExecuteAction(kActionLoadListDown, 1);
        break;
    case LoadListStep::Kind::StopRun:
        form_.ExecuteAction(kActionLoadListRun, 0);
        break;
    }
}

void LoadListController::SetRun(bool on)
{
    // The option is set before the run is told, and whatever first step the run returns is
    // performed at once.
    form_.Opt().SetzmLoadListRun(on);
    const LoadListStep first = run_.SetRun(on, Position());
    Perform(first);
    if (onChanged)
        onChanged();
}

void LoadListController::SetRunBack(bool on)
{
    form_.Opt().SetzmLoadListRunBack(on);
    run_.SetRunBack();
    if (onChanged)
        onChanged();
}

void LoadListController::SetLoop(bool on)
{
    form_.Opt().SetzmLoadListLoop(on);
    if (onChanged)
        onChanged();
}

void LoadListController::SetStepTime(double seconds)
{
    // NaN and infinities are dropped here; std::clamp would hand NaN back unchanged.
    if (!std::isfinite(seconds))
        return;
    seconds = std::clamp(seconds, kMinStepSeconds, kMaxStepSeconds);
    // E.g. 0.01 becomes 0.05. An unchanged value returns before undo and save are told, so
    // repeating the same time adds no undo step.
    if (seconds == run_.StepSeconds())
        return;
    // Undo is told before the value changes, and the save state after it.
    form_.Undo().ComponentChanging(nullptr);
    run_.SetStepSeconds(seconds);
    form_.Save().ComponentChanging(nullptr);
    if (onChanged)
        onChanged();
}

void LoadListController::TakeStepTime(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // No undo or save notice here, so a sheet's time neither adds an undo step nor marks the sheet
    // modified.
    run_.SetStepSeconds(std::clamp(seconds, kMinStepSeconds, kMaxStepSeconds));
    if (onChanged)
        onChanged();
}

void LoadListController::Tick()
{
    // The timer interval is divided by 1000; e.g. 40 becomes 0.04 s per tick. The run is also told
    // whether the device's DSP is on.
    const double interval = form_.GrafikFileTimer().zmDXInterval() / 1000.0;
    Perform(run_.Tick(form_.ActiveDevice().GetzmDXDSPOn(), interval, Position()));
}

// ---- editing ----

void LoadListController::Insert()
{
    const std::optional<std::string> file = CurrentDialogs().ChooseFile(
        "Open Nimbulo Sheet", form_.Opt().zmLastSheetDir(), kSheetFilter, false, Language());
    if (!file)
        return;
    // The chosen file's folder becomes the start folder of the next sheet dialog.
    form_.Opt().SetzmLastSheetDir(FolderOf(*file));
    InsertFile(*file);
}

void LoadListController::InsertFile(const std::string& path)
{
    list_.Insert(path);
    Changed();
}

void LoadListController::DeleteSelected()
{
    list_.DeleteSelected();
    Changed();
}

void LoadListController::MoveSelectedUp()
{
    list_.MoveSelectedUp();
    Changed();
}

void LoadListController::MoveSelectedDown()
{
    list_.MoveSelectedDown();
    Changed();
}

void LoadListController::Move(int from, int to)
{
    list_.Move(from, to);
    Changed();
}

void LoadListController::Clear()
{
    if (!QuerySave())
        return;
    list_.Clear();
    Changed();
}

void LoadListController::SetAutoSave(bool on)
{
    // Only switching on asks; any answer but yes leaves auto save as it was.
    if (on
        && CurrentDialogs().AskQuestion(
               LangText("nbl_LoadListAutoSave"), LangText("nbl_LoadListAutoSaveTitel"), Language())
            != kAnswerYes)
        return;
    autoSave_ = on;
    if (onChanged)
        onChanged();
}

// ---- files ----

std::string LoadListController::Locate(
    const std::string& stored, const std::string& listFolder) const
{
    // The stored folder, the list's folder, the sheet folders of the options, the program
    // folder; a path written on Windows is looked for by its file name.
    return FindFileInPaths(listFolder + ";" + form_.Opt().zmNBXPaths(), stored);
}

bool LoadListController::Open()
{
    const std::optional<std::string> file = CurrentDialogs().ChooseFile(
        "Open Nimbulo Loadlist", form_.Opt().zmLastLoadListDir(), kListFilter, false, Language());
    if (!file)
        return false;
    form_.Opt().SetzmLastLoadListDir(FolderOf(*file));
    return Read(*file);
}

bool LoadListController::Read(const std::string& path)
{
    // The save question comes first, and each failure returns before list_ is touched, so the
    // present list stays.
    if (!QuerySave())
        return false;
    if (!CheckFileExists(path, kListKind, Language()))
        return false;
    LoadListContents contents;
    try {
        contents = ReadLoadListFile(path);
    } catch (const LoadListError& e) {
        CurrentDialogs().ShowError(e.what(), "Open " + std::string(kListKind), Language());
        return false;
    }
    // Sheets are searched beside the list's absolute folder, so a list opened by a relative path
    // still finds them.
    const std::string folder = FolderOf(std::filesystem::absolute(path).string());
    std::vector<TLoadListItem> items;
    for (TLoadListItem& item : contents.items) {
        const std::string found = Locate(item.path, folder);
        if (SoundFileExists(found)) {
            // A sheet found elsewhere takes the found path, and the item's other fields go back to
            // their defaults.
            if (found != item.path)
                item = { found, {} };
            items.push_back(std::move(item));
            continue;
        }
        const std::optional<std::string> chosen = CurrentDialogs().ChooseFile(
            LangText("nbl_LoadListWhereIs") + " " + FileNameOf(item.path) + " ?", folder,
            kSheetFilter, false, Language());
        // Cancel ends the loop; the entries gathered so far still replace the list, and the rest
        // are dropped.
        if (!chosen)
            break;
        items.push_back({ *chosen, {} });
    }
    // The stored selection is clamped against the entries kept, not those in the file.
    list_.Replace(std::move(items), contents.selected);
    fileName_ = path;
    listFolder_ = folder;
    Changed();
    return true;
}

bool LoadListController::WriteTo(const std::string& path)
{
    try {
        WriteLoadListFile(path, list_.Contents());
    } catch (const LoadListError& e) {
        CurrentDialogs().ShowError(e.what(), "Save " + std::string(kListKind), Language());
        return false;
    }
    // Only a successful write clears the modified flag.
    list_.SetModified(false);
    if (onChanged)
        onChanged();
    return true;
}

bool LoadListController::Save()
{
    if (fileName_ == kUntitledLoadList)
        return SaveAs();
    return WriteTo(fileName_);
}

bool LoadListController::SaveAs()
{
    const std::optional<std::string> file = CurrentDialogs().ChooseFile(
        "Save Nimbulo Loadlist", form_.Opt().zmLastLoadListDir(), kListFilter, true, Language());
    if (!file)
        return false;
    // The folder is remembered even when the overwrite question is declined.
    form_.Opt().SetzmLastLoadListDir(FolderOf(*file));
    if (!ConfirmOverwrite(*file, kListKind, Language()))
        return false;
    fileName_ = *file;
    // The list folder follows the new file, so later loads search beside it.
    listFolder_ = FolderOf(std::filesystem::absolute(*file).string());
    return WriteTo(*file);
}

bool LoadListController::QuerySave()
{
    // Yes returns Save's result, so cancelling its file dialog also cancels the caller; any answer
    // but yes or no counts as cancel.
    switch (QuerySaveFile(list_.Modified(), fileName_, kListKind, Language())) {
    case kAnswerYes:
        return Save();
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

void LoadListController::ReadAtStart()
{
    // With no per-user data folder, kept stays empty and only the sample list is tried.
    const std::filesystem::path kept
        = UserDataFolder().empty() ? std::filesystem::path() : UserDataFolder() / kKeptLoadListName;
    const std::filesystem::path sample = ProgramFolder() / "samples" / kSampleLoadListName;
    std::error_code ec;
    bool read = false;
    // ec absorbs file system errors, so a failed check counts as no file; a kept list that fails
    // to read falls back to the sample list.
    if (!kept.empty() && std::filesystem::is_regular_file(kept, ec))
        read = Read(kept.string());
    if (!read && std::filesystem::is_regular_file(sample, ec))
        read = Read(sample.string());
    // The file name is set to untitled, so a later Save asks for a name instead of writing over
    // the kept or shipped file.
    if (read)
        fileName_ = kUntitledLoadList;
    if (onChanged)
        onChanged();
}

bool LoadListController::SaveAtExit()
{
    // Writes the kept file without the overwrite question, and changes neither the file name nor
    // the modified flag.
    const std::filesystem::path folder = CreateUserDataFolder();
    if (folder.empty()) {
        CurrentDialogs().ShowError(
            "There is no per-user data folder to keep the load list in (XDG_DATA_HOME and HOME "
            "are not set to absolute folders)",
            "Save " + std::string(kKeptLoadListName), Language());
        return false;
    }
    try {
        WriteLoadListFile((folder / kKeptLoadListName).string(), list_.Contents());
    } catch (const LoadListError& e) {
        CurrentDialogs().ShowError(e.what(), "Save " + std::string(kKeptLoadListName), Language());
        return false;
    }
    return true;
}

} // namespace nd
