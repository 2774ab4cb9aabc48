// TfMidi: the MIDI layer of the main form. It owns the two MIDI ports (MidiIn, MidiOut) and the
// mapping of controllers and key groups onto the action table: input from the port and from a
// plug-in host moves parameters and triggers program actions, and every parameter or action
// changed elsewhere is sent back out (feedback) so that motorised faders follow. It keeps the
// mapping in sheets and opens the ports the options name.
// Thread: GUI; may allocate. MidiInzmDXMidiInput runs on the reception thread ("nd-midi"): it
// maps the message without allocating or locking (except the action queue's entry and a send to
// the output port, which holds the port's lock), and hands everything that touches hubs,
// controls, undo or the window to the GUI thread. BridgeMidiReceived runs on the bridge's command
// thread and only queues the message for the GUI thread.
#pragma once

#include "app/MidiInputMapping.h"
#include "app/TfAction.h"
#include "app/TnblMidiObjects.h"
#include "engine/AudioShared.h"
#include "engine/SpscRing.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace nd {

class MidiDialogLogic;
class TzmDXMidiIn;
class TzmDXMidiOut;

// The layer TfMidi builds on. The joystick layer (TfControl) slots in here: it derives from
// TfAction, and this line names it instead.
using TfMidiBase = TfAction;

class TfMidi : public TfMidiBase {
public:
    explicit TfMidi(Component* owner = nullptr);
    ~TfMidi() override;

    TzmDXMidiIn& MidiIn() const { return *midiIn_; }
    TzmDXMidiOut& MidiOut() const { return *midiOut_; }

    // The mapping as the GUI edits it; SetMapping puts a new one in force (the reception thread
    // takes it with its next message; the controllers' last values start from the entries').
    const TnblMidiContainer& Mapping() const { return mapping_; }
    void SetMapping(const TnblMidiContainer& mapping);

    // Opens the ports the options name (by name first, else by number): -2 none; input -1 none;
    // output -1 the program's own port. A port that fails to open is reported and left closed;
    // the options keep it, so the next start tries it again.
    void SetMidiDevices();

    // The MIDI dialog (the window's MIDI setup): runs RunMidiDialog on a fresh copy of the
    // mapping and the MIDI options.
    void ShowMidiDialog();

    // The last short message handled (any thread), for the dialog's "Last MIDI Input" and Learn.
    TMIDIShortEvent LastMidiEvent() const { return lastEvent_.load(std::memory_order_relaxed); }

    // Input from the port; the reception thread.
    void MidiInzmDXMidiInput(TMIDIShortEvent event);
    // Output to the plug-in host (while the bridge runs) and to the port; GUI thread. noteOff:
    // a note on is followed at once by the same note at velocity 0.
    void SendMidi(TMIDIShortEvent event, bool noteOff);
    // Runs what the reception thread and the bridge handed over; the GUI thread (on its own
    // after each batch of input, and on every graphics tick).
    void DrainMidiInput();

    // How many messages the reception thread could not hand over because the GUI thread was
    // behind (they are dropped, never waited for).
    std::uint64_t DroppedMidiChanges() const { return dropped_.load(std::memory_order_relaxed); }

protected:
    void MessageSeen(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg) override;
    void ActionDone(int action, Component* source, double value) override;
    void BridgeMidiReceived(std::uint32_t event) override;
    void GraphicsTick() override;
    void OnFirstStart(const std::string& argument) override;
    void WriteControlBlock(AfterBlock& block) const override;
    void ReadControlBlock(const AfterBlock& block, const LoadOptions& options) override;

    // The window brings oscillator n into the oscillator frame, file player n into the file
    // frame; nothing without a window.
    virtual void SelectDCO(int) { }
    virtual void SelectFile(int) { }
    // The window shows the dialog modally on dialog and calls its Apply for "OK" and "Apply";
    // nothing without a window.
    virtual void RunMidiDialog(MidiDialogLogic&) { }

private:
    // What the reception thread hands to the GUI thread.
    struct InputRecord {
        enum class Kind : std::uint8_t { Apply, Thru, SendFailed };
        Kind kind = Kind::Apply;
        std::uint8_t action = 0;
        bool byEncoder = false;
        double value = 0.0; // Apply: the row's value
        TMIDIShortEvent event = 0; // Thru: the message
    };
    class ReceptionTarget;
    class GuiTarget;
    struct Wake;

    // Step 1 of applying an entry, on any thread: the row's value at the curve's percentage.
    static double EntryValue(const TnblMidiObject& entry, double x);
    // The rest, on the GUI thread: the message on its hub with undo as the options say, and the
    // window's follow-up.
    void ApplyOnGui(std::uint8_t action, double value, bool byEncoder);
    Component* SourceOf(bool byEncoder);
    void HandOver(const InputRecord& record);
    void WakeGui();
    void SendToPort(TMIDIShortEvent event);
    void ReportSendFailure(const std::string& why);
    void ReportOpenFailure(const char* titleKey, const std::string& why);
    void RefreshThreadOptions();
    void SendIndicator(const char* name);

    TzmDXMidiIn* midiIn_ = nullptr;
    TzmDXMidiOut* midiOut_ = nullptr;
    TnblMidiContainer mapping_;
    AudioShared<MidiInputMapping> input_; // the reception thread's copy
    SpscRing<InputRecord> inbox_ { 1024 }; // reception thread -> GUI
    SpscRing<TMIDIShortEvent> bridgeInbox_ { 1024 }; // bridge command thread -> GUI
    std::shared_ptr<Wake> wake_;
    std::atomic<TMIDIShortEvent> lastEvent_ { 0 };
    std::atomic<bool> thru_ { false };
    std::atomic<bool> incDec_ { true };
    std::atomic<bool> portOutput_ { false }; // the options name an output port
    std::atomic<int> received_ { 0 };
    std::atomic<std::uint64_t> dropped_ { 0 };
    std::mutex failureMutex_; // taken only when a send failed
    std::string failure_;
    bool failureShown_ = false; // reported until a send succeeds again
};

} // namespace nd
