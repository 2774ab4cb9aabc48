/*
 * Connects MIDI ports and a plug-in host to the form's action table in both directions. Port input
 * is mapped on the reception thread through the published copy in input_, and ReceptionTarget
 * queues the results in inbox_. WakeGui then posts one DrainMidiInput to the GUI thread, which
 * applies them through ApplyOnGui on the row's hub. Host input arrives through bridgeInbox_ and is
 * mapped on the GUI thread with GuiTarget. In the other direction, MessageSeen and ActionDone turn
 * changed values into controller and key messages for SendMidi. Every change to mapping_ must be
 * republished into input_, and RefreshThreadOptions copies the options into the atomics the
 * reception thread reads.
 */
#include "app/TfMidi.h"

#include "app/ActionTable.h"
#include "app/MidiControlBlock.h"
#include "app/MidiDialogLogic.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "engine/GuiDispatcher.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXUndo.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "support/Dialogs.h"
#include "support/FormatText.h"
#include "support/LanguageTables.h"
#include "support/ScopeExit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace nd {
namespace TfMidiParts {

    // Messages that never carry a parameter value: no feedback is looked up for them.
    constexpr std::string_view kNoFeedback[] = { "M_Timer1", "M_Timer2", "M_Trigger",
        "M_DSPOverLoad", "M_MIDIReceive", "M_MIDISend", "M_GET_DSPCpu" };
    // The channel every MIDI-driven message is broadcast on.
    constexpr const char* kMidiHubChannel = "CHANNEL1";
    // Broadcast after a move from MIDI that is not an undo step; see ApplyOnGui.
    constexpr const char* kTrackbarReset = "M_GlobalTrackbarReset";

    // Volume-like kinds go to VolMessager and display-like kinds to GrafikMessager. Silent and
    // ProgramAction rows get null, so ApplyOnGui broadcasts nothing for them and only runs their
    // follow-up.
    TzmDXMessager* HubOf(TActionKind kind, TfMidi& form)
    {
        switch (kind) {
        case TActionKind::VolInteger:
        case TActionKind::SendTo:
        case TActionKind::LevelDb:
            return &form.VolMessager();
        case TActionKind::PlainValue:
        case TActionKind::GrafikInteger:
        case TActionKind::DcoKey:
            return &form.GrafikMessager();
        case TActionKind::Silent:
        case TActionKind::ProgramAction:
            break;
        }
        return nullptr;
    }

    // The parameter value a passing message carries, by the kind of its row.
    double ReadBack(TActionKind kind, const TDXMsg& msg)
    {
        switch (kind) {
        case TActionKind::VolInteger:
        case TActionKind::GrafikInteger:
            return msg.IntValue;
        case TActionKind::SendTo:
        case TActionKind::PlainValue:
            return msg.DblValue;
        case TActionKind::LevelDb:
            return msg.dBValue;
        case TActionKind::Silent:
        case TActionKind::DcoKey:
        case TActionKind::ProgramAction:
            break;
        }
        // Kinds without a value read back as 0.0, which ScaleToMidi then places within the row's
        // range like any other value.
        return 0.0;
    }

    // NaN gives 0. Other values are clamped to ±1e9 so that the cast stays within int32, then
    // rounded in the current rounding mode (ties to even by default): 2.5 gives 2 and 3.7 gives 4.
    std::int32_t RoundedValue(double value)
    {
        if (std::isnan(value))
            return 0;
        return static_cast<std::int32_t>(std::nearbyint(std::clamp(value, -1e9, 1e9)));
    }

    // The high nibble 0x9 marks a note on for any channel; for example, 0x93 is channel 4.
    bool IsNoteOn(TMIDIShortEvent e) { return (ShortEventStatus(e) & 0xF0) == 0x90; }

} // namespace TfMidiParts

using namespace TfMidiParts;

// Maps on the reception thread: actions go to the queue, the rest to the GUI thread.
class TfMidi::ReceptionTarget : public MidiApplyTarget {
public:
    explicit ReceptionTarget(TfMidi& form)
        : form_(form)
    {
    }
    void ApplyEntry(const TnblMidiObject& entry, double x, bool byEncoder) override
    {
        const double value = EntryValue(entry, x);
        const TActionEntry& row = ActionTable()[entry.Action];
        // A program action is posted at once from this thread. Unless its row asks for a follow-up
        // (selecting an oscillator or a file), nothing is queued for the GUI thread.
        if (row.Kind == TActionKind::ProgramAction) {
            form_.PostAction(entry.Action, form_.SourceOf(byEncoder), value);
            if (row.FollowUp == TActionFollowUp::None)
                return;
        }
        InputRecord record;
        record.action = entry.Action;
        record.value = value;
        record.byEncoder = byEncoder;
        // When the queue is full the record is dropped and counted, and this thread never blocks.
        form_.HandOver(record);
    }

private:
    TfMidi& form_;
};

// Maps on the GUI thread (the host's MIDI): everything at once.
class TfMidi::GuiTarget : public MidiApplyTarget {
public:
    explicit GuiTarget(TfMidi& form)
        : form_(form)
    {
    }
    void ApplyEntry(const TnblMidiObject& entry, double x, bool byEncoder) override
    {
        const double value = EntryValue(entry, x);
        // ApplyOnGui also runs for program actions; it finds no hub for them and only runs their
        // follow-up.
        if (ActionTable()[entry.Action].Kind == TActionKind::ProgramAction)
            form_.PostAction(entry.Action, form_.SourceOf(byEncoder), value);
        form_.ApplyOnGui(entry.Action, value, byEncoder);
    }

private:
    TfMidi& form_;
};

// Lets a call posted to the GUI thread find the form, or learn that it is gone.
struct TfMidi::Wake {
    // The destructor sets this to null. Because it is read only on the GUI thread, a posted call
    // sees either the live form or null.
    TfMidi* form = nullptr; // GUI thread only
    // True from the moment a drain is posted until it starts, so that a burst of input posts only
    // one call.
    std::atomic<bool> pending { false };
};

TfMidi::TfMidi(Component* owner)
    : TfMidiBase(owner)
    , wake_(std::make_shared<Wake>())
{
    wake_->form = this;
    // The form owns both ports as their owner component.
    midiIn_ = new TzmDXMidiIn(this);
    midiIn_->SetName("MidiIn");
    midiOut_ = new TzmDXMidiOut(this);
    midiOut_->SetName("MidiOut");
    // This callback runs on the reception thread.
    midiIn_->OnzmDXMidiInput = [this](TMIDIShortEvent event) { MidiInzmDXMidiInput(event); };
    midiIn_->OnzmDXPortGone = [this](Component*) {
        CurrentDialogs().ShowError(
            FormatText(LangText("CDX_MidiPortGone"), midiIn_->zmDXProductName()),
            LangText("nbl_MidiInErrorTitel"), EngineLanguageIndex());
    };
    // Gives the reception thread a mapping before any port opens. RefreshThreadOptions then seeds
    // its option atomics.
    input_.Publish(std::make_unique<MidiInputMapping>(mapping_));
    RefreshThreadOptions();
}

TfMidi::~TfMidi()
{
    // The reception thread ends with the port; nothing posted reaches this form afterwards.
    midiIn_->CloseDevice();
    midiOut_->CloseDevice();
    // Posted calls hold only a raw pointer to the wake, so clearing the form pointer turns them
    // into no-ops.
    wake_->form = nullptr;
    // A call still queued reads the wake: the last call queued keeps it alive until then.
    if (GuiDispatcher* gui = MainGuiDispatcher())
        gui->Post([keep = wake_] {});
}

void TfMidi::SetMapping(const TnblMidiContainer& mapping)
{
    mapping_ = mapping;
    // A fresh copy is published each time, so the reception thread never reads mapping_, which the
    // GUI edits.
    input_.Publish(std::make_unique<MidiInputMapping>(mapping_));
}

// ---- input ----

double TfMidi::EntryValue(const TnblMidiObject& entry, double x)
{
    const TActionEntry& row = ActionTable()[entry.Action];
    const double percent = MidiCurveValue(entry.Map, x);
    // The curve gives a percentage of the row's range. For example, with Minimum -20, Maximum 20
    // and a curve value of 75, the result is -20 + 0.75 × 40 = 10.
    return row.Minimum + percent / 100.0 * (row.Maximum - row.Minimum);
}

Component* TfMidi::SourceOf(bool byEncoder)
{
    // Steps of an encoder go back out, so the encoder shows its new value; other input not.
    return byEncoder ? static_cast<Component*>(this) : midiIn_;
}

void TfMidi::MidiInzmDXMidiInput(TMIDIShortEvent event)
{
    // Thru echoes the message to the port at once from this thread. It also queues the message so
    // the GUI thread can forward it to the host and light the send indicator.
    if (thru_.load(std::memory_order_relaxed)) {
        SendToPort(event);
        InputRecord thru;
        thru.kind = InputRecord::Kind::Thru;
        thru.event = event;
        HandOver(thru);
    }
    // This is stored before mapping, so Learn sees every message, mapped or not.
    lastEvent_.store(event, std::memory_order_relaxed);
    {
        // The braces hold the reader only while Handle runs, ending it before the count and the
        // wake-up.
        AudioShared<MidiInputMapping>::Reader mapping(input_);
        ReceptionTarget target(*this);
        if (mapping)
            mapping->Handle(event, incDec_.load(std::memory_order_relaxed), target);
    }
    received_.fetch_add(1, std::memory_order_relaxed);
    WakeGui();
}

void TfMidi::BridgeMidiReceived(std::uint32_t event)
{
    TfMidiBase::BridgeMidiReceived(event);
    // The command thread runs the graph: it only queues the message for the next tick.
    if (!bridgeInbox_.TryPush(event))
        dropped_.fetch_add(1, std::memory_order_relaxed);
}

void TfMidi::HandOver(const InputRecord& record)
{
    if (!inbox_.TryPush(record))
        dropped_.fetch_add(1, std::memory_order_relaxed);
}

void TfMidi::WakeGui()
{
    // Only the first message since the last drain posts a call; the rest rely on that call.
    // DrainMidiInput clears the flag before reading, so a record pushed during a drain posts a new
    // call instead of waiting.
    if (wake_->pending.exchange(true, std::memory_order_acq_rel))
        return;
    if (GuiDispatcher* gui = MainGuiDispatcher())
        // A plain pointer fits the call's own storage: posting allocates no capture.
        gui->Post([wake = wake_.get()] {
            if (wake->form)
                wake->form->DrainMidiInput();
        });
}

void TfMidi::DrainMidiInput()
{
    // Cleared first: a record pushed after this point sets pending again and posts another drain.
    wake_->pending.store(false, std::memory_order_release);
    InputRecord r;
    while (inbox_.TryPop(r)) {
        switch (r.kind) {
        case InputRecord::Kind::Apply:
            ApplyOnGui(r.action, r.value, r.byEncoder);
            break;
        case InputRecord::Kind::Thru:
            // The port has it already; the host gets it here.
            if (VST().GetzmDXDSPOn()) {
                VST().zmDXSendMidiDataToHost(r.event);
                SendIndicator("M_MIDISend");
            } else if (portOutput_.load(std::memory_order_relaxed)) {
                SendIndicator("M_MIDISend");
            }
            break;
        case InputRecord::Kind::SendFailed: {
            std::string why;
            {
                // failure_ is written under the same lock in SendToPort. Only the latest text
                // survives, so several failures before a drain show one message.
                std::lock_guard lock(failureMutex_);
                why = failure_;
            }
            ReportSendFailure(why);
            break;
        }
        }
    }
    TMIDIShortEvent event = 0;
    // Host messages are mapped here on the GUI thread, so GuiTarget applies them directly instead
    // of queueing them.
    if (bridgeInbox_.Available() != 0) {
        GuiTarget target(*this);
        while (bridgeInbox_.TryPop(event)) {
            lastEvent_.store(event, std::memory_order_relaxed);
            input_.Peek()->Handle(event, incDec_.load(std::memory_order_relaxed), target);
            received_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // The indicator is sent once per drain, however many messages arrived, and the count restarts
    // at 0.
    if (received_.exchange(0, std::memory_order_relaxed) != 0)
        SendIndicator("M_MIDIReceive");
}

void TfMidi::ApplyOnGui(std::uint8_t action, double value, bool byEncoder)
{
    const TActionEntry& row = ActionTable()[action];
    if (TzmDXMessager* hub = HubOf(row.Kind, *this)) {
        Component* source = SourceOf(byEncoder);
        TDXMsg msg = MakeMsg(row.MessageName);
        msg.DblValue = value;
        msg.dBValue = value;
        // All three fields are filled so that every receiver finds the form it reads; 7.6 gives
        // IntValue 8.
        msg.IntValue = RoundedValue(value);
        // Moves from MIDI are no undo steps unless the options say so. Undo is put back as it
        // was, so a message before start-up has finished does not switch undo on early.
        const bool undoable = Opt().zmUndoOnMidiJoystick();
        const bool undoWasOn = Undo().zmEnabled();
        const ScopeExit restore([&] { Undo().SetzmEnabled(undoWasOn); });
        if (!undoable)
            Undo().SetzmEnabled(false);
        hub->Broadcast(source, TDXMsgChannel(kMidiHubChannel), msg);
        // The reset also goes out while undo is still off, because restore only runs when the
        // block ends.
        if (!undoable) {
            TDXMsg reset = MakeMsg(kTrackbarReset);
            hub->Broadcast(source, TDXMsgChannel(kMidiHubChannel), reset);
        }
    }
    // Follow-ups run for every row, including rows with no hub.
    switch (row.FollowUp) {
    case TActionFollowUp::SelectDco:
        SelectDCO(row.FollowUpArgument);
        break;
    case TActionFollowUp::SelectFile:
        SelectFile(row.FollowUpArgument);
        break;
    case TActionFollowUp::None:
        break;
    }
}

void TfMidi::GraphicsTick()
{
    // The reception thread therefore follows option changes within one tick. Draining here also
    // handles queued input when no call could be posted, for example without a GUI dispatcher.
    RefreshThreadOptions();
    DrainMidiInput();
    TfMidiBase::GraphicsTick();
}

void TfMidi::RefreshThreadOptions()
{
    thru_.store(Opt().zmMidiThru(), std::memory_order_relaxed);
    incDec_.store(Opt().zmMIDIIncDec(), std::memory_order_relaxed);
    // -1 is the program's own port, so any value of -1 or above names an output; -2 means none.
    portOutput_.store(Opt().zmMidiDeviceOut() >= -1, std::memory_order_relaxed);
}

// ---- output ----

void TfMidi::SendIndicator(const char* name)
{
    GrafikMessager().zmDXMessagerLink().SendBool(name, true);
}

void TfMidi::SendToPort(TMIDIShortEvent event)
{
    // This runs on the reception thread, so it checks the atomic copy rather than the options.
    if (!portOutput_.load(std::memory_order_relaxed) || !midiOut_->IsOpen())
        return;
    // No dialog may be shown from this thread, so the failure text is handed to the GUI thread
    // through a SendFailed record.
    try {
        midiOut_->SendShortMessage(event);
    } catch (const std::exception& e) {
        // Reported on the GUI thread; a failing port is not retried here.
        {
            std::lock_guard lock(failureMutex_);
            failure_ = e.what();
        }
        InputRecord failed;
        failed.kind = InputRecord::Kind::SendFailed;
        HandOver(failed);
    }
}

void TfMidi::SendMidi(TMIDIShortEvent event, bool noteOff)
{
    // The host receives the message whether or not a port is open.
    if (VST().GetzmDXDSPOn()) {
        VST().zmDXSendMidiDataToHost(event);
        SendIndicator("M_MIDISend");
    }
    // This runs on the GUI thread, so the options are read directly; below -1 means no output
    // port.
    if (Opt().zmMidiDeviceOut() < -1 || !midiOut_->IsOpen())
        return;
    try {
        midiOut_->SendShortMessage(event);
        SendIndicator("M_MIDISend");
        if (noteOff && IsNoteOn(event))
            midiOut_->SendShortMessage(event & 0x00FFFFu);
        // A successful send re-arms the failure dialog.
        failureShown_ = false;
    } catch (const std::exception& e) {
        ReportSendFailure(e.what());
    }
}

void TfMidi::ReportSendFailure(const std::string& why)
{
    // Once until a send succeeds again: a fader moved with a broken port would flood the screen.
    if (failureShown_)
        return;
    failureShown_ = true;
    CurrentDialogs().ShowError(why, LangText("nbl_MidiOutErrorTitel"), EngineLanguageIndex());
}

void TfMidi::MessageSeen(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg)
{
    TfMidiBase::MessageSeen(sender, channel, msg);
    // Messages caused by port input are not echoed back, and indicator and timer messages carry no
    // parameter.
    if (sender == midiIn_
        || std::find(std::begin(kNoFeedback), std::end(kNoFeedback), msg.Name.View())
            != std::end(kNoFeedback))
        return;
    const MidiInputMapping* live = input_.Peek();
    for (std::size_t i = 0; i < mapping_.Controllers.size(); ++i) {
        const TnblMidiController& c = mapping_.Controllers[i];
        const TActionEntry& row = ActionTable()[c.Action];
        if (row.MessageName.empty() || msg.Name != row.MessageName)
            continue;
        int last = 0;
        const TMIDIShortEvent m
            = c.MakeMessage(ReadBack(row.Kind, msg), row.Minimum, row.Maximum, last);
        // Index i addresses the same controller in the live copy, because SetMapping publishes it
        // from mapping_. The stored value is the scaled MIDI value just computed.
        live->SetLastValue(i, last);
        if (c.Send)
            SendMidi(m, true);
    }
    for (const TnblMidiKey& k : mapping_.Keys) {
        const TActionEntry& row = ActionTable()[k.Action];
        if (row.MessageName.empty() || msg.Name != row.MessageName)
            continue;
        const auto m = k.MakeMessage(ReadBack(row.Kind, msg), row.Minimum, row.Maximum);
        // No message is sent when the value falls outside the key group's range.
        if (m && k.Send)
            SendMidi(*m, true);
    }
}

void TfMidi::ActionDone(int action, Component* source, double value)
{
    TfMidiBase::ActionDone(action, source, value);
    // Input from the port is not echoed back. A number outside the table is ignored before it can
    // index ActionTable.
    if (source == midiIn_ || !IsActionNumber(action))
        return;
    const TActionEntry& row = ActionTable()[action];
    const MidiInputMapping* live = input_.Peek();
    for (std::size_t i = 0; i < mapping_.Controllers.size(); ++i) {
        const TnblMidiController& c = mapping_.Controllers[i];
        if (c.Action != action)
            continue;
        int last = 0;
        const TMIDIShortEvent m = c.MakeMessage(value, row.Minimum, row.Maximum, last);
        live->SetLastValue(i, last);
        if (c.Send)
            SendMidi(m, true);
    }
    for (const TnblMidiKey& k : mapping_.Keys)
        if (k.Action == action && k.Send)
            if (const auto m = k.MakeMessage(value, row.Minimum, row.Maximum))
                SendMidi(*m, true);
}

// ---- ports ----

void TfMidi::ReportOpenFailure(const char* titleKey, const std::string& why)
{
    CurrentDialogs().ShowError(
        LangText("nbl_MidiOpenErrorText") + "~~" + why, LangText(titleKey), EngineLanguageIndex());
}

void TfMidi::SetMidiDevices()
{
    RefreshThreadOptions();
    TzmNimbuloProps& opt = Opt();
    // A port counts as settled when its option means none (below firstPort) and the port is
    // closed. It is also settled when it is open on the option's id with the stored product name,
    // if a name is stored. Input passes 0 and output passes -1, so -1 means none only for input.
    const auto settled = [](bool open, int option, int id, const std::string& name,
                             const std::string& optionName, int firstPort) {
        if (option < firstPort)
            return !open;
        return open && id == option && (optionName.empty() || name == optionName);
    };
    // When both ports are settled, nothing is reopened, so a working port is not interrupted.
    if (settled(midiIn_->IsOpen(), opt.zmMidiDeviceIn(), midiIn_->zmDXDeviceID(),
            midiIn_->zmDXProductName(), opt.zmMidiDeviceInName(), 0)
        && settled(midiOut_->IsOpen(), opt.zmMidiDeviceOut(), midiOut_->zmDXDeviceID(),
            midiOut_->zmDXProductName(), opt.zmMidiDeviceOutName(), -1))
        return;
    // Otherwise both ports are closed and reopened, including one that was settled.
    midiIn_->CloseDevice();
    midiOut_->CloseDevice();
    // A port that does not open keeps its place in the options: it is tried again at the next
    // start (a device switched on late, a program that offers the port started later).
    if (opt.zmMidiDeviceOut() >= -1) {
        midiOut_->SelectStoredPort(opt.zmMidiDeviceOutName(), opt.zmMidiDeviceOut());
        if (midiOut_->OpenDevice()) {
            opt.SetzmMidiDeviceOut(midiOut_->zmDXDeviceID());
            // Only real devices (id 0 and above) have a product name worth storing; -1, the
            // program's own port, keeps the stored name.
            if (midiOut_->zmDXDeviceID() >= 0)
                opt.SetzmMidiDeviceOutName(midiOut_->zmDXProductName());
        } else {
            ReportOpenFailure(
                "nbl_MidiOutErrorTitel", TzmDXMidiIn::ErrorText(midiOut_->LastResult()));
        }
    }
    if (opt.zmMidiDeviceIn() < 0)
        return;
    midiIn_->SelectStoredPort(opt.zmMidiDeviceInName(), opt.zmMidiDeviceIn());
    midiIn_->OpenDevice();
    // OpenDevice reports failure only through zmDXError, which is checked here.
    if (midiIn_->zmDXError() != 0) {
        ReportOpenFailure("nbl_MidiInErrorTitel", TzmDXMidiIn::ErrorText(midiIn_->zmDXError()));
        return;
    }
    try {
        midiIn_->StartInput();
    } catch (const std::exception& e) {
        // If input fails to start, the port is closed so that it is not left open without input.
        midiIn_->CloseDevice();
        ReportOpenFailure("nbl_MidiInErrorTitel", e.what());
        return;
    }
    // The options are updated only once input is running.
    opt.SetzmMidiDeviceIn(midiIn_->zmDXDeviceID());
    opt.SetzmMidiDeviceInName(midiIn_->zmDXProductName());
}

void TfMidi::ShowMidiDialog()
{
    MidiDialogLogic dialog(*this);
    RunMidiDialog(dialog);
}

void TfMidi::OnFirstStart(const std::string& argument)
{
    // The ports open before the base class's own first-start work runs.
    SetMidiDevices();
    TfMidiBase::OnFirstStart(argument);
}

// ---- sheets ----

void TfMidi::WriteControlBlock(AfterBlock& block) const
{
    TfMidiBase::WriteControlBlock(block);
    block.midi = WriteMidiBlock(mapping_);
}

void TfMidi::ReadControlBlock(const AfterBlock& block, const LoadOptions& options)
{
    TfMidiBase::ReadControlBlock(block, options);
    // When the load options exclude MIDI, the mapping in force is kept.
    if (!options.midi)
        return;
    try {
        SetMapping(ReadMidiBlock(block.midi));
    } catch (const MidiBlockError& e) {
        // The rest of the sheet loads; the mapping in force stays.
        CurrentDialogs().ShowError(e.what(), "MIDI", EngineLanguageIndex());
    }
}

} // namespace nd
