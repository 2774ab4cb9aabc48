// The load list at work: the entries (LoadList) and the automatic run (LoadListRun) tied to the
// main form. It reads and writes list files (relocating sheets that moved), loads the sheet of
// an entry, steps by click, function key, MIDI, joystick and time through the form's program
// actions (so every source behaves alike and MIDI feedback follows), asks the questions the
// list needs through the dialogs, and keeps the list between runs in the per-user data folder.
// The list frame of the window shows it and calls it; without a window the form's own hooks do.
// Thread: GUI; file I/O, may allocate.
#pragma once

#include "app/LoadList.h"
#include "app/LoadListRun.h"

#include <functional>
#include <string>

namespace nd {

class TfAction;

// The list kept between runs, in the per-user data folder.
inline constexpr const char* kKeptLoadListName = "NimbuloDovo.nbl";
// The sample list shipped in the program folder's "samples" folder, read when the user has none.
inline constexpr const char* kSampleLoadListName = "samples.nbl";
inline constexpr const char* kUntitledLoadList = "Untitled";

class LoadListController {
public:
    explicit LoadListController(TfAction& form);

    const LoadList& List() const { return list_; }
    const LoadListRun& Run() const { return run_; }
    const std::string& FileName() const { return fileName_; }
    bool AutoSave() const { return autoSave_; }
    LoadListEnabling Enabling() const { return list_.Enabling(); }

    // Called after every change of the list or its run, for the frame to show it.
    std::function<void()> onChanged;
    // Called after the sheet of an entry was loaded, or failed to load.
    std::function<void(int index, bool loaded)> onEntryLoaded;

    // Selects entry index (clamped) and loads its sheet unless it is loaded and unchanged; with
    // auto save on, a changed sheet is saved first. A sheet that fails to load is reported by
    // its file name and is not taken for loaded, so choosing it again tries again.
    void LoadEntry(int index);
    // Selects without loading (moving through the list box).
    void Select(int index);
    // The entries above and below the selection; nothing at the top or bottom.
    void Previous();
    void Next();

    // What the performer does; each goes through the form's program actions.
    void Click(int index); // loads the entry unless it is loaded, and stops the run
    void FunctionKey(int key); // F1 .. F10 load entries 1 .. 10, F11 previous, F12 next
    void EntryNumberTyped(int number); // held to 1 .. the entry count
    void ToggleRun();
    void ToggleRunBack();
    void ToggleLoop();

    // The switches, kept in the options.
    void SetRun(bool on);
    void SetRunBack(bool on);
    void SetLoop(bool on);
    // The performer's new step time: an undo step, and the sheet is modified. Held to 0.05 ..
    // 3600 s; a value that is no number changes nothing.
    void SetStepTime(double seconds);
    // A step time a sheet brought: taken as it is held, without undo.
    void TakeStepTime(double seconds);
    // One graphics tick.
    void Tick();

    // Editing: each marks the list modified and forgets the loaded entry.
    void Insert(); // the sheet chosen in the open dialog
    void InsertFile(const std::string& path);
    void DeleteSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void Move(int from, int to);
    void Clear(); // after the save question
    void SetAutoSave(bool on); // switching on asks first

    // Reading and writing list files. Read asks to save a modified list first, refuses a
    // missing, damaged or foreign file with a message (the present list stays), relocates
    // sheets that moved and asks where the others are ("Cancel" keeps the entries found so far).
    bool Open(); // the file chosen in the open dialog
    bool Read(const std::string& path);
    bool Save(); // save as while untitled
    bool SaveAs();
    bool WriteTo(const std::string& path);
    // Asks to save a modified list: false when the user cancels.
    bool QuerySave();

    // At program start: the user's kept list, else the shipped sample list. Either is read
    // untitled, so that saving asks for a name.
    void ReadAtStart();
    // At program end: the list into the per-user data folder. A failure is reported.
    bool SaveAtExit();

private:
    LoadListPosition Position() const;
    void Perform(const LoadListStep& step);
    int Language() const;
    void Changed();
    std::string Locate(const std::string& stored, const std::string& listFolder) const;

    TfAction& form_;
    LoadList list_;
    LoadListRun run_;
    std::string fileName_ = kUntitledLoadList;
    std::string listFolder_; // folder of the file the list came from, searched for sheets
    bool autoSave_ = false;
};

} // namespace nd
