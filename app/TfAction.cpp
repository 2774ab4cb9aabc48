/*
 * Turns control actions into changes on the sound graph's nodes, and runs the program's sheet,
 * undo, morph, language and start-up work on the GUI side. Actions are posted to a queue and
 * executed on each graphics tick; toggles re-enter ExecuteAction, and every action ends in
 * ActionDone. Sheet loads, undo and redo run inside RunSheetStep, which pauses the graphics file
 * timer and then restores the user's load options and undo state. Hooks installed in the
 * constructor move values from older sheet layouts into their present nodes, and the application
 * blocks carry load options, times and window data through sheets.
 */
#include "app/TfAction.h"

#include "app/ActionTable.h"
#include "app/HelpPages.h"
#include "app/LoadListController.h"
#include "app/ProgramIdentity.h"
#include "app/StartArguments.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/ProgramRandom.h"
#include "engine/SheetError.h"
#include "engine/TzmDXDSPCustom.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXMsgCount.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXTrans.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXAnalyseMorph.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransReSample.h"
#include "nodes/TzmDXTransVol.h"
#include "platform/freedesktop/DesktopOpen.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "soundfiles/TzmDXTransFileOut.h"
#include "support/DataFolders.h"
#include "support/Dialogs.h"
#include "support/FormatText.h"
#include "support/LanguageTables.h"
#include "support/ScopeExit.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

namespace nd {
namespace {

    // Nodes of these families carry 1-based suffixes, File1 to File4 and DCO1 to DCO4, which
    // Numbered builds.
    constexpr int kPlayers = 4;
    constexpr int kOscillators = 4;
    // The save name of a sheet that has no file yet; SaveSheet sends such a sheet to SaveSheetAs.
    constexpr const char* kUntitled = "Untitled";
    constexpr const char* kSheetKind = "Nimbulo-Sheet";
    constexpr const char* kStartSheet = "NimbuloDovo.nbx";

    // A control value counts as on from 0.5 upward: 0.49 is off, while 0.5 and 1 are on.
    bool On(double value) { return value >= 0.5; }
    // Clamped to ±1e9 before rounding so the result fits an int. lround rounds halves away from
    // zero, so 2.5 gives 3 and -2.5 gives -3.
    int Rounded(double value)
    {
        return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
    }

    std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

    // The layouts before the effect section had no effect returns: a sheet of those versions
    // plays dry, with every send centred.
    constexpr const char* kPansOfOldSheets[] = { "PanFeed", "PanInR", "PanInL", "PanDCO",
        "PanCloudL", "PanCloudR", "PanFile1", "PanFile2", "PanFile3", "PanFile4" };

    // Gives the folder part of a path with a trailing slash, ready for a semicolon-separated
    // folder list. "/a/b.nbx" gives "/a/", while a bare "b.nbx" gives an empty string.
    std::string FolderOf(const std::string& path)
    {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        return parent.empty() ? std::string() : parent.string() + "/";
    }

} // namespace

// The options component is created with this form as its owner. The load hooks below are installed
// on the sheet loader and apply to every sheet opened afterwards, whether from a file or a
// resource.
TfAction::TfAction(Component* owner)
    : TfDSP(owner)
{
    opt_ = new TzmNimbuloProps(this);
    opt_->SetName("Opt");
    loadList_ = std::make_unique<LoadListController>(*this);
    CreateTickCounters();

    Open().zmOnLoadIdentify = [this](bool& proceed, const std::string& identify) {
        // The load goes on only when the identify string maps to a known sheet version. Otherwise
        // the user sees the rejected string, and nothing is loaded.
        const std::optional<SheetVersion> version = FileIdentifyVersion(identify);
        proceed = version.has_value();
        if (!proceed) {
            CurrentDialogs().ShowError(LangText("nbl_WrongFileVersion"),
                LangText("nbl_WrongFileVersionTitel") + " " + identify, EngineLanguageIndex());
            return;
        }
        // Sheets whose layout has a before block load as they are. Older ones first get the effect
        // returns muted, every listed send centred and the cloud's generator birth time set to
        // zero, before their own values arrive.
        if (LayoutOf(*version).hasBeforeBlock)
            return;
        for (const char* name : { "VolEffektL", "VolEffektR" })
            Node<TzmDXTransVol>(name)->SetzmDXVolume(0);
        for (const char* name : kPansOfOldSheets)
            Node<TzmDXTransPanOut>(name)->SetzmDXPan(0);
        Node<TzmDXTransCloud>("Cloud")->SetzmDXGeneratorBirthTime(0);
    };

    // Older sheets stored a few levels in blocks of their own; their values land where they
    // live now.
    Open().zmOnClassNotFound = [this](Stream& s, const std::string&, const std::string& name,
                                   int version, bool& seekForward) {
        // VolDummy serves as a scratch node: each old block is read into it, and only its volume
        // is taken over.
        auto* spare = Node<TzmDXTransVol>("VolDummy");
        for (int n = 1; n <= kOscillators; ++n)
            if (name == Numbered("VolModDCO", n)) {
                // Reading the block here consumes its data, so seekForward is cleared and the
                // loader does not skip over it as well.
                spare->LoadFromStream(s, version);
                seekForward = false;
                Node<TzmDXTransDCO>(Numbered("DCO", n))
                    ->SetzmDXControlDepth(spare->zmDXVolume() * 0.1 / 255);
                return;
            }
        // An old single cloud level feeds both cloud sides, each taken out of its group first. Any
        // other unknown name leaves seekForward as the loader set it.
        if (name == "VolCloud") {
            spare->LoadFromStream(s, version);
            seekForward = false;
            for (const char* side : { "VolCloudL", "VolCloudR" }) {
                auto* vol = Node<TzmDXTransVol>(side);
                vol->SetzmDXGroup(0);
                vol->SetzmDXVolume(spare->zmDXVolume());
            }
        }
    };

    // Runs after the form's own end check (a truncated sheet throws there and nothing of this
    // applies).
    Open().zmOnLoadEnd
        = [this, formCheck = Open().zmOnLoadEnd](Stream& s, const std::string& lastEvent) {
              // The handler installed before this one is captured and run first, so this one adds
              // to it rather than replacing it.
              if (formCheck)
                  formCheck(s, lastEvent);
              // After each load, every file and DCO volume is taken out of its group, whatever the
              // sheet stored.
              for (int n = 1; n <= kPlayers; ++n) {
                  Node<TzmDXTransVol>(Numbered("VolFile", n))->SetzmDXGroup(0);
                  Node<TzmDXTransVol>(Numbered("VolDCO", n))->SetzmDXGroup(0);
              }
              // Sheets whose last event identifies version V140 also get the DCO level and all
              // four file levels reset to 0 dB.
              if (EventIdentifyVersion(lastEvent) == SheetVersion::V140) {
                  Node<TzmDXTransVol>("VolDCO")->SetzmDXVolumedB(0);
                  for (int n = 1; n <= kPlayers; ++n)
                      Node<TzmDXTransVol>(Numbered("VolFile", n))->SetzmDXVolumedB(0);
              }
          };
}

TfAction::~TfAction() = default;

void TfAction::CreateTickCounters()
{
    // Both count the graphics timer's ticks on GrafikMessager; their own messages are named so
    // that no node listens to them.
    const auto counter = [this](const char* name, int stop, const char* trigger) {
        auto* c = new TzmDXMsgCount(this);
        c->SetName(name);
        c->SetzmDXStop(stop);
        c->SetzmDXMessageTrigger(trigger);
        c->zmDXMessagerLink().SetMessager(&GrafikMessager());
        c->Restart();
        return c;
    };
    // VisualsCounter, with a stop of 5, updates the morph progress display from the Morph node's
    // percentage when it triggers. LoadListCounter, with a stop of 0, advances the load list on
    // each trigger.
    counter("VisualsCounter", 5, "M_VisualsTick")->OnzmDXTrigger
        = [this](Component*, const TDXMsg&) {
              ShowMorphProgress(Node<TzmDXAnalyseMorph>("Morph")->zmDXMorphProz());
          };
    counter("LoadListCounter", 0, "M_LoadListTick")->OnzmDXTrigger
        = [this](Component*, const TDXMsg&) { LoadListTick(); };
}

// ---- actions ----

void TfAction::PostAction(int action, Component* source, double value)
{
    // Actions are only queued here and run later in DrainActions, so ExecuteAction never runs
    // inside the sender's own call.
    actionQueue_.Post(action, source, value);
}

void TfAction::DrainActions()
{
    // Takes records until an empty one comes back, so actions posted while draining, including
    // those posted by ExecuteAction itself, run in the same drain.
    for (TnblActionRecord r = actionQueue_.Take(); !r.IsEmpty(); r = actionQueue_.Take())
        ExecuteAction(r.Action, r.Value, r.Sender);
}

// Each graphics tick empties the action queue.
void TfAction::GraphicsTick() { DrainActions(); }

// Switches on the action number, and every path, including an unknown number, ends in ActionDone.
// The value is read through On for buttons and through Rounded for choices and counts.
void TfAction::ExecuteAction(int action, double value, Component* source)
{
    const bool on = On(value);
    auto* cloud = Node<TzmDXTransCloud>("Cloud");
    switch (action) {
    case kActionLoadListNumber:
        LoadListGoto(Rounded(value));
        break;
    case kActionLoadListUp:
        if (on)
            LoadListPrevious();
        break;
    case kActionLoadListDown:
        if (on)
            LoadListNext();
        break;
    case kActionLoadListRun:
        LoadListRun(on);
        break;
    case kActionLoadListBackwards:
        LoadListRunBackwards(on);
        break;
    case kActionLoadListLoop:
        LoadListLoop(on);
        break;
    case kActionLoadListTime:
        LoadListSetTime(value);
        break;
    case kActionGenerators:
        SetGenerators(Rounded(value));
        break;
    case kActionStartStop:
        on ? Start() : Stop();
        break;
    case kActionStartToggle:
        // Each toggle calls back in with the opposite of the present state, 0 or 1. The inner call
        // reports its own action through ActionDone before this call reports the toggle.
        if (on)
            ExecuteAction(kActionStartStop, ActiveDevice().GetzmDXDSPOn() ? 0 : 1, source);
        break;
    case kActionRecordStartStop:
        on ? RecordStart() : RecordStop();
        break;
    case kActionRecordToggle:
        if (on)
            ExecuteAction(kActionRecordStartStop, Recording() ? 0 : 1, source);
        break;
    case kActionTriggerAutoOnOff:
        SetCloudAutoUpdate(on);
        break;
    case kActionTriggerAutoToggle:
        if (on)
            ExecuteAction(kActionTriggerAutoOnOff, cloud->zmDXUpDateAuto() ? 0 : 1, source);
        break;
    case kActionTriggerManual:
        if (on)
            TriggerCloud();
        break;
    case kActionCloudMode:
        SetCloudMode(Rounded(value));
        break;
    case kActionCloudLog:
        SetCloudLog(Rounded(value));
        break;
    case kActionRandomDco:
        if (on)
            RandomDCOs();
        break;
    case kActionRandomDelayLengthPitch:
    case kActionRandomSpeedDirection:
    case kActionRandomFilter:
    case kActionRandomVolumePan:
    case kActionRandomAll:
        if (on) {
            // Relies on the four single-group actions following one another in group order: an
            // action two past kActionRandomDelayLengthPitch randomises group 2. kActionRandomAll
            // matches every group, and the controls are refreshed once afterwards.
            for (int g = 0; g < TzmDXTransCloud::kGroupCount; ++g)
                if (action == kActionRandomAll || g == action - kActionRandomDelayLengthPitch)
                    cloud->RandomizeGroup(g);
            RefreshControls();
        }
        break;
    case kActionUndo:
        if (on)
            UndoStep();
        break;
    case kActionRedo:
        if (on)
            RedoStep();
        break;
    case kActionFile1Play:
    case kActionFile2Play:
    case kActionFile3Play:
    case kActionFile4Play: {
        // Each player owns kActionsPerFilePlayer consecutive action numbers. An action exactly
        // kActionsPerFilePlayer past kActionFile1Play gives 1 + 1, which is player 2.
        const int player = (action - kActionFile1Play) / kActionsPerFilePlayer + 1;
        on ? FilePlay(player) : FileStop(player);
        break;
    }
    case kActionWindowsShowHide:
        ToggleWindow(Rounded(value));
        break;
    case kActionResetDco:
        if (on)
            for (int n = 1; n <= kOscillators; ++n)
                Node<TzmDXTransDCO>(Numbered("DCO", n))->ResetDefaults();
        break;
    case kActionResetDelayLengthPitch:
    case kActionResetSpeedDirection:
    case kActionResetFilter:
    case kActionResetVolumePan:
    case kActionResetAll:
        if (on) {
            // Uses the same group mapping as the random actions, counted from
            // kActionResetDelayLengthPitch.
            for (int g = 0; g < TzmDXTransCloud::kGroupCount; ++g)
                if (action == kActionResetAll || g == action - kActionResetDelayLengthPitch)
                    cloud->ResetGroup(g);
            RefreshControls();
        }
        break;
    case kActionOutputChannelAssign:
        SetChannelOffset(Rounded(value));
        break;
    case kActionMorphTime:
        SetMorphTime(value);
        break;
    case kActionMorphApply:
        if (on)
            MorphCommand(kMorphCommandStop);
        break;
    case kActionMorphPause:
        MorphCommand(on ? kMorphHold : kMorphGlide);
        break;
    case kActionMorphFastForward:
        if (on)
            MorphCommand(kMorphJump);
        break;
    case kActionUndoHistory:
        UndoHistory(Rounded(value));
        break;
    default:
        break;
    }
    ActionDone(action, source, value);
}

void TfAction::Start()
{
    // On the first start, when device dialogs are available, the user is asked once for a device.
    // The flag is cleared before the dialog opens.
    if (Opt().zmFirstStart() && HasDeviceDialogs()) {
        Opt().SetzmFirstStart(false);
        SelectDevice();
    }
    if (VST().GetzmDXDSPOn())
        return; // the host's plug-in drives the graph
    ActiveDevice().SetzmDXDSPOn(true);
    ShowDeviceState();
    UpdateStatusBar();
    // The running display reads the device's state back rather than assuming the switch took
    // effect.
    ShowRunning(ActiveDevice().GetzmDXDSPOn());
}

void TfAction::Stop()
{
    ActiveDevice().SetzmDXDSPOn(false);
    ShowDeviceState();
    UpdateStatusBar();
    ShowRunning(ActiveDevice().GetzmDXDSPOn());
}

void TfAction::BridgeActivated()
{
    // A host switched its plug-in on: the device that played stops and the graph follows the
    // bridge. Switched off: the graph goes back to the chosen device, stopped.
    if (&ActiveDevice() != &VST())
        ActiveDevice().SetzmDXDSPOn(false);
    // The device binding is redone from the ASIO setting before the displays read the active
    // device.
    BindDevice(UsesAsio());
    ShowDeviceState();
    UpdateStatusBar();
    ShowRunning(ActiveDevice().GetzmDXDSPOn());
}

// Counted here; the MIDI layer above hands the messages to its mapping as well.
void TfAction::BridgeMidiReceived(std::uint32_t)
{
    // A relaxed atomic add, since only the count matters and no other memory is ordered by it.
    bridgeMidi_.fetch_add(1, std::memory_order_relaxed);
}

// Recording state is the FileOut node's record flag, the same flag that RecordStart and RecordStop
// switch.
bool TfAction::Recording() const { return Node<TzmDXTransFileOut>("FileOut")->zmDXRecordDSP(); }

void TfAction::FilePlay(int player)
{
    Node<TzmDXTransFileIn>(Numbered("File", player))->SetzmDXPlay(true);
}

void TfAction::FileStop(int player)
{
    Node<TzmDXTransFileIn>(Numbered("File", player))->SetzmDXPlay(false);
}

void TfAction::RecordStart() { Node<TzmDXTransFileOut>("FileOut")->SetzmDXRecordDSP(true); }

void TfAction::RecordStop() { Node<TzmDXTransFileOut>("FileOut")->SetzmDXRecordDSP(false); }

void TfAction::SetGenerators(int count)
{
    Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(count);
    // Cloud changes made through actions are followed by RefreshControls, so the form shows the
    // node's new values.
    RefreshControls();
}

void TfAction::TriggerCloud() { Node<TzmDXTransCloud>("Cloud")->SetzmDXUpDateTrigger(true); }

void TfAction::SetCloudAutoUpdate(bool on)
{
    Node<TzmDXTransCloud>("Cloud")->SetzmDXUpDateAuto(on);
    RefreshControls();
}

void TfAction::RandomDCOs()
{
    ProgramRandom& random = GuiRandom();
    const auto r = [&random](int n) { return random.RandomInt(n); };
    const auto setShape = [&](TzmDXTransDCO& dco, bool depthToo) {
        // Only the shapes there are: a draw past the last would name no shape.
        dco.SetzmDXDCOType(static_cast<TDXDCOMode>(r(kDcoModeCount)));
        // The phase is a draw from r(90) offset by 10, so a draw of 0 gives phase 10.
        dco.SetzmDXPhase(static_cast<TDXPhase>(r(90) + 10));
        if (depthToo)
            dco.SetzmDXControlDepth(r(500) / 10000.0);
    };
    auto& dco1 = *Node<TzmDXTransDCO>("DCO1");
    // Each oscillator has its own frequency scale. A draw of 1450 gives DCO1 1550, a draw of 50
    // gives DCO2 0.6, and a draw of 50 gives DCO3 or DCO4 0.06.
    dco1.SetzmDXFrequency(r(2900) + 100);
    setShape(dco1, true);
    auto& dco2 = *Node<TzmDXTransDCO>("DCO2");
    dco2.SetzmDXFrequency(r(200) / 100.0 + 0.1);
    setShape(dco2, true);
    for (const char* name : { "DCO3", "DCO4" }) {
        auto& dco = *Node<TzmDXTransDCO>(name);
        dco.SetzmDXFrequency(r(200) / 1000.0 + 0.01);
        // DCO4 gets a new shape and phase but keeps its control depth.
        setShape(dco, std::string_view(name) == "DCO3");
    }
    RefreshControls();
}

void TfAction::CopyFromPreviousFile(int player)
{
    // Player numbers outside 1 to 4 do nothing. Player 1 copies from player 4, and any other
    // player copies from the one before it.
    if (player < 1 || player > kPlayers)
        return;
    const int previous = player == 1 ? kPlayers : player - 1;
    auto& from = *Node<TzmDXTransFileIn>(Numbered("File", previous));
    auto& to = *Node<TzmDXTransFileIn>(Numbered("File", player));
    // The target stops before its file and range change, and it takes on the source's play state
    // only at the end, once every setting is copied.
    to.SetzmDXPlay(false);
    to.SetzmDXFilename(from.zmDXFilename());
    to.SetzmDXStartSampleCount(from.zmDXStartSampleCount());
    to.SetzmDXStopSampleCount(from.zmDXStopSampleCount());
    to.SetzmDXLoop(from.zmDXLoop());
    Node<TzmDXTransVol>(Numbered("VolFile", player))
        ->SetzmDXVolumedB(Node<TzmDXTransVol>(Numbered("VolFile", previous))->zmDXVolumedB());
    Node<TzmDXTransReSample>(Numbered("ReSampleF", player))
        ->SetzmDXReSample(
            Node<TzmDXTransReSample>(Numbered("ReSampleF", previous))->zmDXReSample());
    to.SetzmDXPlay(from.zmDXPlay());
    RefreshControls();
}

// ---- morph and language ----

void TfAction::BroadcastOnBothHubs(TDXMsg& msg)
{
    // Both hubs receive the same message on CHANNEL1, so listeners on the level hub and on the
    // graphics hub see every morph setting.
    const TDXMsgChannel channel("CHANNEL1");
    VolMessager().Broadcast(this, channel, msg);
    GrafikMessager().Broadcast(this, channel, msg);
}

void TfAction::SetMorphTime(double seconds)
{
    TDXMsg msg = MakeMsg("M_MorphTime");
    msg.DblValue = seconds;
    BroadcastOnBothHubs(msg);
    // Kept for SaveBeforeBlock, which writes it into sheets.
    morphTime_ = seconds;
    // The output volumes listen under their own message name, read from VolOutL. They follow the
    // morph time only when the output-morph option is on; otherwise they get 0.1 s.
    TDXMsg out = MakeMsg(Node<TzmDXTransVol>("VolOutL")->zmDXMessageMorphTime());
    out.DblValue = Opt().zmOutVolMorph() ? seconds : 0.1;
    BroadcastOnBothHubs(out);
    ShowMorphTime();
}

void TfAction::MorphCommand(int command)
{
    TDXMsg msg = MakeMsg("M_MorphCommand");
    msg.IntValue = command;
    BroadcastOnBothHubs(msg);
    // Output volumes receive morph commands only when the output-morph option is on. This matches
    // ComponentChanged, which ignores their changes otherwise.
    if (Opt().zmOutVolMorph()) {
        TDXMsg out = MakeMsg(Node<TzmDXTransVol>("VolOutL")->zmDXMessageMorphCommand());
        out.IntValue = command;
        BroadcastOnBothHubs(out);
    }
    // Command 1 refreshes the controls and clears Morph's start flag. Any other command updates
    // the pause display, which shows paused only for command 2.
    if (command == 1) {
        RefreshControls();
        Node<TzmDXAnalyseMorph>("Morph")->SetzmDXMorphStart(false);
    } else {
        ShowMorphPause(command == 2);
    }
}

void TfAction::ComponentChanged(Component* c)
{
    // rfind with position 0 is a prefix test: VolOutL matches, but a name that contains VolOut
    // further in does not.
    const bool outputLevel = As<TzmDXTransVol>(c) && c->Name().rfind("VolOut", 0) == 0;
    if (outputLevel && !Opt().zmOutVolMorph())
        return;
    // Any other change marks the morph as started and sends command 3 through MorphCommand, which
    // also reaches the output volumes when that option is on.
    Node<TzmDXAnalyseMorph>("Morph")->SetzmDXMorphStart(true);
    MorphCommand(3);
}

void TfAction::SetLanguage(int language)
{
    // Setting the current language again returns at once, so nothing is redrawn.
    if (language == language_)
        return;
    language_ = language;
    // The language goes to the options, the engine and both device components before the form's
    // texts and menus change.
    Opt().SetzmLanguage(language);
    SetEngineLanguageIndex(language);
    DirectX().SetzmDXLanguage(language);
    ASIO().SetzmDXLanguage(language);
    ApplyLanguage();
    UpdateLanguageMenu();
    ShowDeviceState();
    UpdateStatusBar();
}

void TfAction::ShowHelp()
{
    if (const auto page = LocateHelpPage(Opt(), language_, CurrentDialogs()))
        OpenInBrowser(page->string());
}

void TfAction::OpenUsersPage() { OpenInBrowser(std::string(kUsersPageAddress)); }

void TfAction::OpenInBrowser(const std::string& fileOrAddress)
{
    // If the browser cannot be started, the user sees the file or address and the reason, in the
    // current language.
    const DetachedStart start = OpenWithDesktop(fileOrAddress);
    if (!start.started)
        CurrentDialogs().ShowError(
            FormatText(LookupTextIn("nbl_BrowserOpenError", language_), fileOrAddress, start.error),
            LookupTextIn("nbl_BrowserOpenErrorTitel", language_), language_);
}

void TfAction::SetNewbieMode(bool on)
{
    // Only a real change does anything. Switching the mode on stops the load-list run and sets a
    // 0.01 s morph time; ApplyLayout runs in both directions.
    if (on == newbieMode_)
        return;
    newbieMode_ = on;
    Opt().SetzmNewbieMode(on);
    if (on) {
        LoadListRun(false);
        SetMorphTime(0.01);
    }
    ApplyLayout();
}

void TfAction::ToggleNewbieMode()
{
    // Entering newbie mode replaces the sheet, so the load list must agree to close first; leaving
    // the mode needs no such check.
    if (!newbieMode_ && !LoadListMayClose())
        return;
    // Undo is told of the coming change before either switch.
    Undo().ComponentChanging(nullptr);
    if (newbieMode_) {
        SetNewbieMode(false);
        return;
    }
    // The built-in newbie sheet can switch the mode on through its after block. The mode is set
    // here only if the sheet did not.
    LoadBuiltInSheet(language_ == kLanguageGerman ? "NEWDNEWBIE" : "NEWNEWBIE");
    if (!newbieMode_)
        SetNewbieMode(true);
}

// ---- undo ----

void TfAction::UndoStep()
{
    // Undo and redo run inside RunSheetStep, which pauses the graphics file timer and restores the
    // load options afterwards.
    RunSheetStep([this] {
        Undo().Undo();
        RefreshControls();
        return true;
    });
}

void TfAction::RedoStep()
{
    RunSheetStep([this] {
        Undo().Redo();
        RefreshControls();
        return true;
    });
}

void TfAction::UndoHistory(int level)
{
    // While UndoStateChanged is reporting, the history action only reaches the controls through
    // ActionDone. Without this guard, the report would write its own value back into the undo
    // level.
    if (reportingUndo_)
        return;
    Undo().SetzmUndoAvail(level);
    RefreshControls();
}

void TfAction::UndoStateChanged(bool, bool)
{
    // The ScopeExit clears the flag even when ExecuteAction throws.
    reportingUndo_ = true;
    const ScopeExit done([this] { reportingUndo_ = false; });
    ExecuteAction(kActionUndoHistory, Undo().zmUndoAvail() + 1, this);
}

void TfAction::SheetModified() { UpdateStatusBar(); }

// ---- sheets ----

bool TfAction::RunSheetStep(const std::function<bool()>& step)
{
    // Captures the timer, undo and load-option states before the step runs, and the timer stays
    // off for the whole step.
    TzmDXTimer& timer = GrafikFileTimer();
    const bool timerWasOn = timer.zmDXEnabled();
    const bool undoWasOn = Undo().zmEnabled();
    const LoadOptions userOptions = CurrentLoadOptions();
    timer.SetzmDXEnabled(false);
    // Whatever the step does or throws, the program keeps running as before it.
    const ScopeExit restore([&] {
        SetCurrentLoadOptions(userOptions);
        Undo().SetzmEnabled(undoWasOn);
        timer.SetzmDXEnabled(timerWasOn);
    });
    return step();
}

void TfAction::SetSoundFileFolders(const std::string& folders)
{
    // The semicolon-separated list goes to all four players and to the cloud alike.
    for (int n = 1; n <= kPlayers; ++n)
        Node<TzmDXTransFileIn>(Numbered("File", n))->SetzmDXAlternativePath(folders);
    Node<TzmDXTransCloud>("Cloud")->SetzmDXAlternativePath(folders);
}

void TfAction::RefreshAfterLoad()
{
    Save().SetzmModified(false);
    UpdateCaption();
    RefreshControls();
    UpdateStatusBar();
    // Cleared again after the refreshes, so the sheet ends up unmodified whatever they did.
    Save().SetzmModified(false);
}

bool TfAction::LoadSheet(const std::string& fileName, const std::string& alternativeFolders)
{
    return RunSheetStep([&] {
        // Sheets are searched in the given folders first, then in the configured sheet paths.
        Open().SetzmAlternativePath(alternativeFolders + ";" + Opt().zmNBXPaths());
        Open().SetzmFileName(fileName);
        // Sound files are looked for first beside the sheet. Opening "/x/s.nbx" with no extra
        // folders gives "/x/;;" followed by the configured sound paths.
        SetSoundFileFolders(
            FolderOf(Open().zmFileName()) + ";" + alternativeFolders + ";" + Opt().zmWAVPaths());
        try {
            // A false return ends the step without a message here; only an exception is shown to
            // the user.
            if (!Open().LoadFromFile(EngineLanguageIndex()))
                return false;
        } catch (const std::exception& e) {
            // The load has put every value back; the user learns why nothing changed.
            CurrentDialogs().ShowError(e.what(), "Open " + fileName, EngineLanguageIndex());
            return false;
        }
        // The save name follows the name the loader reports, so a later save writes back to the
        // sheet just opened.
        Save().SetzmFileName(Open().zmFileName());
        RefreshAfterLoad();
        return true;
    });
}

bool TfAction::LoadBuiltInSheet(const std::string& name)
{
    return RunSheetStep([&] {
        // The built-in sheets play the sounds shipped in the program's "samples" folder.
        SetSoundFileFolders((ProgramFolder() / "samples").string() + "/;" + Opt().zmWAVPaths());
        Open().SetzmResourceName(name);
        if (!Open().LoadFromResource())
            return false;
        // A built-in sheet has no file, so it is named Untitled and the next save asks where to
        // write.
        Save().SetzmFileName(kUntitled);
        RefreshAfterLoad();
        return true;
    });
}

void TfAction::OpenSheet()
{
    const std::optional<std::string> file = ChooseSheetToOpen(Opt().zmLastSheetDir());
    if (!file)
        return;
    // The folder is remembered even if the load then fails.
    Opt().SetzmLastSheetDir(FolderOf(*file));
    LoadSheet(*file);
}

bool TfAction::QuerySave()
{
    // Yes saves and reports whether the save worked. No lets the caller go on without saving, and
    // any other answer stops the caller.
    switch (Save().QuerySaveChanges(EngineLanguageIndex())) {
    case kAnswerYes:
        return SaveSheet();
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

bool TfAction::SaveSheet()
{
    if (Save().zmFileName() != kUntitled)
        return Save().SaveToFile(EngineLanguageIndex());
    return SaveSheetAs();
}

bool TfAction::SaveSheetAs()
{
    const std::optional<std::string> file = ChooseSheetToSave(Opt().zmLastSheetDir());
    if (!file)
        return false;
    // The folder is remembered before the overwrite question. Declining leaves the save name
    // unchanged and returns false.
    Opt().SetzmLastSheetDir(FolderOf(*file));
    if (!Save().ConfirmOverwrite(*file, kSheetKind, EngineLanguageIndex()))
        return false;
    Save().SetzmFileName(*file);
    const bool saved = Save().SaveToFile(EngineLanguageIndex());
    UpdateCaption();
    return saved;
}

// ---- the application blocks ----

void TfAction::SetMemoText(const std::string& text)
{
    if (text == windowData_.memo)
        return;
    // Undo is told before the memo changes, and Save is told after it.
    Undo().ComponentChanging(nullptr);
    windowData_.memo = text;
    Save().ComponentChanging(nullptr);
}

LoadOptions TfAction::CurrentLoadOptions() const
{
    LoadOptions o;
    o.midi = Opt().zmLoadMidi();
    o.limiter = Opt().zmLoadLimiter();
    o.windows = Opt().zmLoadWindows();
    o.joystick = Opt().zmLoadJoystick();
    o.morphLoadListTime = Opt().zmLoadMorphLoadListTime();
    return o;
}

void TfAction::SetCurrentLoadOptions(const LoadOptions& o)
{
    Opt().SetzmLoadMidi(o.midi);
    Opt().SetzmLoadLimiter(o.limiter);
    Opt().SetzmLoadWindows(o.windows);
    Opt().SetzmLoadJoystick(o.joystick);
    Opt().SetzmLoadMorphLoadListTime(o.morphLoadListTime);
    // The dynamics section is left alone unless sheets may change it.
    for (const char* name : { "Envelope", "Scale" })
        As<TzmWStream>(FindComponent(name))->zmStreamLink().SetzmSkipLoading(!o.limiter);
}

void TfAction::AddBeforeBlockSize(int& size) { size += kBeforeBlockSize; }

void TfAction::SaveBeforeBlock(Stream& s)
{
    // The block carries the load-check flag, the current options and both times, which
    // LoadBeforeBlock reads back in that form.
    BeforeBlock block;
    block.loadChecks = Opt().zmLoadChecks();
    block.loadOptions = CurrentLoadOptions();
    block.morphTime = morphTime_;
    block.loadListStepTime = LoadListStepTime();
    WriteBeforeBlock(s, block);
}

void TfAction::LoadBeforeBlock(Stream& s, const std::string&, bool fromUndo)
{
    // The user's options are kept here so that ApplyAfterBlock can put them back once the sheet's
    // own options have served this load.
    savedLoadOptions_ = CurrentLoadOptions();
    const BeforeBlock block = ReadBeforeBlock(s);
    // A sheet's own load options apply only when the sheet asks for load checks and the load is
    // not an undo step.
    if (block.loadChecks && !fromUndo)
        SetCurrentLoadOptions(block.loadOptions);
    // Read after the options may have changed, so the sheet's choice decides. The morph time is
    // taken only from file loads, while the step time is taken from undo steps too.
    const bool takeTimes = CurrentLoadOptions().morphLoadListTime;
    if (!fromUndo && takeTimes)
        SetMorphTime(block.morphTime);
    if (takeTimes)
        ListControl().TakeStepTime(block.loadListStepTime);
}

void TfAction::AddAfterBlockSize(int& size) { size += AfterBlockSize(AfterBlockNow()); }

AfterBlock TfAction::AfterBlockNow() const
{
    AfterBlock block = windowData_;
    block.newbieMode = newbieMode_;
    block.channelOffset = ChannelOffset();
    // PitchL and DelayBoostL stand for both sides, since ApplyAfterBlock gives left and right the
    // same glide.
    block.pitchGlide = Node<TzmDXTrans>("PitchL")->zmDXMorphTime();
    block.delayGlide = Node<TzmDXTrans>("DelayBoostL")->zmDXMorphTime();
    WriteControlBlock(block);
    return block;
}

void TfAction::SaveAfterBlock(Stream& s) { WriteAfterBlock(s, AfterBlockNow()); }

void TfAction::LoadAfterBlock(Stream& s, const std::string& ident, bool)
{
    const std::optional<SheetVersion> version = EventIdentifyVersion(ident);
    // An unknown block identifier aborts the load with a SheetError.
    if (!version)
        throw SheetError("Unknown application block \"" + ident + "\"");
    // LoadBeforeBlock never ran for layouts without a before block, so the user's options are
    // saved here instead.
    if (!LayoutOf(*version).hasBeforeBlock)
        savedLoadOptions_ = CurrentLoadOptions();
    // What an older layout does not hold keeps its present value.
    AfterBlock incoming = AfterBlockNow();
    ReadAfterBlock(s, *version, incoming);
    ApplyAfterBlock(incoming);
}

void TfAction::ApplyAfterBlock(const AfterBlock& incoming)
{
    // The options in force now, possibly the sheet's own, decide what is taken; the user's options
    // come back later in this method.
    const LoadOptions options = CurrentLoadOptions();
    // Starts from the present window data. Fader ranges, memo and views always come from the
    // sheet; placements, joystick and MIDI settings come from it only as the options allow.
    AfterBlock kept = windowData_;
    kept.faderRanges = incoming.faderRanges;
    kept.memo = incoming.memo;
    kept.cloudView = incoming.cloudView;
    kept.structureView = incoming.structureView;
    if (options.windows)
        for (int w = 0; w < kToolWindowCount; ++w) {
            WindowPlacement p = incoming.placements[w];
            const auto tool = static_cast<ToolWindow>(w);
            // The meter windows keep the size they have.
            if (tool == ToolWindow::IOLevel || tool == ToolWindow::FileLevel
                || tool == ToolWindow::CPU) {
                const Rect& now = windowData_.placements[w].bounds;
                // Meter windows move but keep their size: one now 300 wide that arrives with left
                // 50 gets right 350.
                p.bounds.right = p.bounds.left + (now.right - now.left);
                p.bounds.bottom = p.bounds.top + (now.bottom - now.top);
            }
            kept.placements[w] = p;
        }
    if (options.joystick)
        kept.joystick = incoming.joystick;
    if (options.midi)
        kept.midi = incoming.midi;
    SetNewbieMode(incoming.newbieMode);
    SetChannelOffset(incoming.channelOffset);
    // The user's options return after newbie mode and the channel offset are applied.
    SetCurrentLoadOptions(savedLoadOptions_);
    // Selections name a frame page: one stored out of range would select nothing.
    kept.fileSelection = std::clamp(incoming.fileSelection, 1, kPlayers);
    // As with the file page, where 0 becomes 1 and 9 becomes 4, the fader page is held to 1
    // through kParamCount.
    kept.faderSelection = std::clamp(incoming.faderSelection, 1, TzmDXTransCloud::kParamCount);
    kept.oscSelection = std::clamp(incoming.oscSelection, 1, kOscillators);
    kept.thumbSpeed = incoming.thumbSpeed;
    kept.bowlDepth = incoming.bowlDepth;
    for (const char* side : { "PitchL", "PitchR" })
        Node<TzmDXTrans>(side)->SetzmDXMorphTime(incoming.pitchGlide);
    for (const char* side : { "DelayBoostL", "DelayBoostR" })
        Node<TzmDXTrans>(side)->SetzmDXMorphTime(incoming.delayGlide);
    // The window data is replaced only after everything else is applied. ReadControlBlock then
    // gets the options read at the start, not the restored ones.
    windowData_ = std::move(kept);
    ReadControlBlock(incoming, options);
}

// ---- program start and close ----

void TfAction::FirstShow(const std::string& argument)
{
    // The start sheet and any file argument load before the graphics timer is switched on, and
    // autostart runs last.
    OnFirstStart(argument);
    GrafikFileTimer().SetzmDXEnabled(true);
    if (Opt().zmAutostart())
        ExecuteAction(kActionStartStop, 1, this);
}

void TfAction::OnFirstStart(const std::string& argument)
{
    // The first start ever points every remembered folder at the program folder, switches ASIO off
    // and picks German when the locale asks for it.
    Opt().SetzmStartCount(Opt().zmStartCount() + 1);
    if (Opt().zmStartCount() == 1) {
        // File associations come with the installed desktop entry.
        const std::string folder = ProgramFolder().string() + "/";
        Opt().SetzmLastLoadListDir(folder);
        Opt().SetzmLastSheetDir(folder);
        Opt().SetzmLastFileDir(folder);
        Opt().SetzmLastRecordDir(folder);
        Opt().SetzmHelpFileLocation(folder + std::string(kHelpFolderName) + "/");
        Opt().SetzmASIO(false);
        if (IsGermanLocale(UserLocale()))
            Opt().SetzmLanguage(kLanguageGerman);
    }
    SetLanguage(Opt().zmLanguage());
    ListControl().ReadAtStart();
    VST().SetzmDXVSTRun(true); // plug-ins in a host may find the program now
    LoadStartSheet(argument);
    MorphCommand(4);
    ShowDeviceState();
    UpdateCaption();
    RefreshControls();
    UpdateStatusBar();
    Save().SetzmModified(false);
    // The sheet is marked unmodified, and undo is switched on only at the very end of the start
    // sequence.
    Undo().SetzmEnabled(true);
}

void TfAction::LoadStartSheet(const std::string& argument)
{
    {
        // The start sheet brings back everything it holds, whatever the user's load options.
        const LoadOptions users = CurrentLoadOptions();
        const ScopeExit restore([&] { SetCurrentLoadOptions(users); });
        // All five options are on, so the start sheet brings every setting it holds. The ScopeExit
        // restores the user's options even if loading throws.
        SetCurrentLoadOptions({ true, true, true, true, true });
        const std::filesystem::path startSheet = FindDataFile(kStartSheet);
        std::error_code ec;
        if (std::filesystem::is_regular_file(startSheet, ec))
            LoadSheet(startSheet.string(), (ProgramFolder() / "samples").string() + "/");
        // Named Untitled even after loading, so a plain save asks for a name instead of writing
        // over the start sheet.
        Save().SetzmFileName(kUntitled);
    }
    // The command-line file loads after the scope above has closed, so the user's own load options
    // apply to it.
    switch (KindOfStartFile(argument)) {
    case StartFileKind::Sheet:
        LoadSheet(argument);
        break;
    case StartFileKind::LoadList:
        OpenLoadList(argument);
        break;
    case StartFileKind::Other:
        break;
    }
}

// ---- the load list ----

double TfAction::LoadListStepTime() const { return ListControl().Run().StepSeconds(); }
void TfAction::OpenLoadList(const std::string& fileName) { ListControl().Read(fileName); }
void TfAction::LoadListTick() { ListControl().Tick(); }
void TfAction::LoadListPrevious() { ListControl().Previous(); }
void TfAction::LoadListNext() { ListControl().Next(); }
// Numbers are 1-based on the controls and 0-based in the list: number 1 loads entry 0.
void TfAction::LoadListGoto(int number) { ListControl().LoadEntry(number - 1); }
void TfAction::LoadListRun(bool on) { ListControl().SetRun(on); }
void TfAction::LoadListRunBackwards(bool on) { ListControl().SetRunBack(on); }
void TfAction::LoadListLoop(bool on) { ListControl().SetLoop(on); }
void TfAction::LoadListSetTime(double seconds) { ListControl().SetStepTime(seconds); }
// The load list's own save question decides whether it may close.
bool TfAction::LoadListMayClose() { return ListControl().QuerySave(); }

bool TfAction::SaveStartSheet()
{
    const std::filesystem::path folder = CreateUserDataFolder();
    // An empty path from CreateUserDataFolder means there is no folder to write to, and the user
    // is told so.
    if (folder.empty()) {
        CurrentDialogs().ShowError(
            "There is no per-user data folder to keep the start sheet in (XDG_DATA_HOME and "
            "HOME are not set to absolute folders)",
            "Save " + std::string(kStartSheet), EngineLanguageIndex());
        return false;
    }
    // The save name stays set to the start sheet's path afterwards, whether or not the save
    // succeeds.
    Save().SetzmFileName((folder / kStartSheet).string());
    try {
        return Save().SaveToFile(EngineLanguageIndex());
    } catch (const std::exception& e) {
        CurrentDialogs().ShowError(e.what(), "Save " + Save().zmFileName(), EngineLanguageIndex());
        return false;
    }
}

} // namespace nd
