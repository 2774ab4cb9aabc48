// TfAction: the command layer of the main form. It performs the numbered program actions, takes
// actions posted from other threads through a locked queue, opens, saves and creates sheets with
// the program's own data in them, drives undo and redo and steers the morph.
// Thread: GUI; may allocate. PostAction alone may be called from any thread.
#pragma once

#include "app/ApplicationBlocks.h"
#include "app/TfDSP.h"
#include "app/TnblThreadActionList.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nd {

class LoadListController;
class TzmNimbuloProps;

class TfAction : public TfDSP {
public:
    explicit TfAction(Component* owner = nullptr);
    ~TfAction() override;

    TzmNimbuloProps& Opt() const { return *opt_; }
    // The load list the program steps through; the list frame shows it.
    LoadListController& ListControl() const { return *loadList_; }

    // Actions (numbers of the action table). "On" means value >= 0.5.
    void ExecuteAction(int action, double value, Component* source = nullptr);
    void PostAction(int action, Component* source, double value);
    // Executes every posted action; runs on each graphics tick.
    void DrainActions();

    // Sheets. A load that fails leaves every value, the timer, the action queue, undo and the
    // user's load options as they were. alternativeFolders: ";"-separated.
    bool LoadSheet(const std::string& fileName, const std::string& alternativeFolders = "");
    bool LoadBuiltInSheet(const std::string& name);
    // Where File1 .. File4 and the cloud look for sound files a sheet names without a folder
    // (";"-separated).
    void SetSoundFileFolders(const std::string& folders);
    void OpenSheet();
    bool QuerySave();
    bool SaveSheet();
    bool SaveSheetAs();

    void UndoStep();
    void RedoStep();
    void UndoHistory(int level);

    void SetMorphTime(double seconds);
    double MorphTime() const { return morphTime_; }
    // 1 apply (stop where the glide is), 2 pause, 3 resume, 4 jump to the targets.
    void MorphCommand(int command);

    void SetLanguage(int language);
    int Language() const { return language_; }
    void ToggleNewbieMode();
    void SetNewbieMode(bool on);
    bool NewbieMode() const { return newbieMode_; }

    // The help page of the present language in the browser; where the help is missing, the user
    // is asked for it.
    void ShowHelp();
    // The page where the program's users meet, in the browser.
    void OpenUsersPage();

    void RandomDCOs();
    void CopyFromPreviousFile(int player);
    void TriggerCloud();
    void SetCloudAutoUpdate(bool on);
    void SetGenerators(int count);

    // Program start without the window: the first-start steps, the start sheet (the per-user one,
    // else the shipped one) and the file named on the command line (argument, may be empty);
    // every parameter then jumps to its target, undo and the graphics timer run, and the engine
    // starts when the options say so. Needs the GUI dispatcher (the timer's thread).
    void FirstShow(const std::string& argument);
    // Saves the present state as the start sheet in the per-user data folder. A failure is
    // reported and returns false; the previous start sheet stays as it was.
    virtual bool SaveStartSheet();

    // The application data a sheet carries that this layer keeps for the window (fader ranges,
    // view data, placements, joystick and MIDI blocks): a headless program writes them back as
    // it read them.
    const AfterBlock& StoredWindowData() const { return windowData_; }
    // The note kept with the sheet (the memo window's text).
    void SetMemoText(const std::string& text);
    double LoadListStepTime() const;

    // The device set-up: the JACK dialog when the options choose JACK, else the ALSA one. Each
    // binds the graph to its device, shows its dialog, takes the first output channel with OK and
    // leaves the device running or stopped as it was. Nothing while a plug-in host drives the
    // graph.
    void SelectDevice();
    void SelectASIO();
    void SelectDirectX();

    // MIDI messages a plug-in host sent through the bridge so far (any thread).
    int BridgeMidiMessages() const { return bridgeMidi_.load(std::memory_order_relaxed); }

    // The load options in force (the user's, or a sheet's own while it loads).
    LoadOptions CurrentLoadOptions() const;
    void SetCurrentLoadOptions(const LoadOptions& options);

protected:
    // The layer's block readers and writers.
    void AddAfterBlockSize(int& size) override;
    void AddBeforeBlockSize(int& size) override;
    void LoadAfterBlock(Stream& s, const std::string& ident, bool fromUndo) override;
    void LoadBeforeBlock(Stream& s, const std::string& ident, bool fromUndo) override;
    void SaveAfterBlock(Stream& s) override;
    void SaveBeforeBlock(Stream& s) override;
    void UndoStateChanged(bool undoEnabled, bool redoEnabled) override;
    void SheetModified() override;
    void ComponentChanged(Component* c) override;
    void GraphicsTick() override;
    void BridgeActivated() override;
    void BridgeMidiReceived(std::uint32_t event) override;

    // Hooks for the window and the layers above; quiet here.
    virtual void ShowDeviceState() { }
    virtual void UpdateStatusBar() { }
    virtual void RefreshControls() { }
    virtual void ApplyLayout() { }
    virtual void ShowRunning(bool) { }
    virtual void ShowMorphPause(bool) { }
    virtual void ShowMorphTime() { }
    virtual void ShowMorphProgress(int) { }
    // The load list's hooks; here they work the list directly, the window also shows it.
    virtual void LoadListTick();
    virtual void UpdateCaption() { }
    virtual void UpdateLanguageMenu() { }
    // The language changed: the window shows its captions and hints in it.
    virtual void ApplyLanguage() { }
    virtual void LoadListPrevious();
    virtual void LoadListNext();
    virtual void LoadListGoto(int number);
    virtual void LoadListRun(bool on);
    virtual void LoadListRunBackwards(bool on);
    virtual void LoadListLoop(bool on);
    virtual void LoadListSetTime(double seconds);
    virtual bool LoadListMayClose();
    virtual void FileStop(int player);
    virtual void FilePlay(int player);
    virtual void RecordStop();
    virtual void RecordStart();
    virtual void SetCloudMode(int) { }
    virtual void SetCloudLog(int) { }
    virtual void ToggleWindow(int) { }
    virtual void ActionDone(int, Component*, double) { }
    // The control layers above (joystick, MIDI) put their part of the sheet's application block
    // into block before it is sized and written, and take it from a block read with the load
    // options in force for it. Here the parts are kept as they were read.
    virtual void WriteControlBlock(AfterBlock&) const { }
    virtual void ReadControlBlock(const AfterBlock&, const LoadOptions&) { }
    // The device set-up dialogs, shown modally; true when closed with OK. Without a window no
    // dialog shows, and the first start leaves the set-up for the first start that has one.
    virtual bool HasDeviceDialogs() const { return false; }
    virtual bool RunDirectXDialog() { return false; }
    virtual bool RunAsioDialog() { return false; }
    // Shows a file or a web address in the desktop's browser; an error box says why it cannot.
    virtual void OpenInBrowser(const std::string& fileOrAddress);
    // The file dialogs; none without a window.
    virtual std::optional<std::string> ChooseSheetToOpen(const std::string&) { return {}; }
    virtual std::optional<std::string> ChooseSheetToSave(const std::string&) { return {}; }
    virtual void OpenLoadList(const std::string& fileName);
    virtual void OnFirstStart(const std::string& argument);
    virtual void LoadStartSheet(const std::string& argument);

private:
    void CreateTickCounters();
    void Start();
    void Stop();
    // After a device dialog: OK takes the first output channel; the device stays as it is.
    void DeviceDialogClosed(bool ok);
    bool Recording() const;
    void BroadcastOnBothHubs(TDXMsg& msg);
    void RefreshAfterLoad();
    // The after-components data as it stands: the kept window data and this layer's values.
    AfterBlock AfterBlockNow() const;
    void ApplyAfterBlock(const AfterBlock& incoming);
    // Runs a load or undo step with the graphics timer off; afterwards, however the step ended,
    // the timer, undo's state and the user's load options are as they were before.
    bool RunSheetStep(const std::function<bool()>& step);

    TzmNimbuloProps* opt_ = nullptr;
    std::unique_ptr<LoadListController> loadList_;
    TnblThreadActionList actionQueue_;
    AfterBlock windowData_;
    bool newbieMode_ = false;
    int language_ = -1;
    double morphTime_ = 0.1;
    LoadOptions savedLoadOptions_;
    bool reportingUndo_ = false;
    std::atomic<int> bridgeMidi_ { 0 }; // written on the bridge's command thread
};

} // namespace nd
