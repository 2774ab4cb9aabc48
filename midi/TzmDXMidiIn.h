// TzmDXMidiIn: the component that receives from one MIDI input port (a source of the ALSA
// sequencer or of JACK MIDI). The port is kept by name as well as by number: a port list that
// shifted since the name was chosen still opens the named port. Short messages reach
// OnzmDXMidiInput on the reception thread ("nd-midi") and, when assigned,
// OnzmDXMidiInputSynchronized on the GUI thread; system-exclusive blocks are read with
// ReadLongMessage. A port that goes away while open is reported once (OnzmDXPortGone) and the
// program plays on; a port that fails to open leaves the selection as it was, so the next open
// tries it again.
// Thread: GUI for everything except what is said otherwise; OnzmDXMidiInput and
// DispatchShortInput run on the reception thread and must not allocate, lock or touch GUI state.
// Assign the events while the port is closed.
#pragma once

#include "engine/TzmDXComponent.h"
#include "midi/MidiEventRing.h"
#include "midi/MidiPortLister.h"
#include "midi/MidiShortEvent.h"
#include "platform/rtmidi/MidiPortSystem.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nd {

class EMidiInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TMidiInputEvent = std::function<void(TMIDIShortEvent shortEvent)>;
using TMidiNotifyEvent = std::function<void(Component* sender)>;

inline constexpr const char* kMidiNoDeviceName = "No Device";
inline constexpr std::uint16_t kMidiDefaultSysexBufferSize = 4096;
inline constexpr std::uint16_t kMidiDefaultSysexBufferCount = 16;

class TDXMIDIThread;
class MidiReception;
class MidiInputConnection;

class TzmDXMidiIn : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXMidiIn(Component* owner);
    ~TzmDXMidiIn() override;

    // Setting it selects the first port of that name; raises EMidiInputError when open or when
    // no port has the name ("MIDI Input Device NAME not installed ").
    const std::string& zmDXProductName() const { return productName_; }
    void SetzmDXProductName(const std::string& name);
    // -1: no port. Raises EMidiInputError when open or not below the number of ports.
    int zmDXDeviceID() const { return deviceId_; }
    void SetzmDXDeviceID(int id);
    // The result code of the last system call (midi/MidiResultCodes.h); 0 when it succeeded.
    std::uint32_t zmDXError() const { return error_; }
    std::uint16_t zmDXSysexBufferSize() const { return sysexBufferSize_; }
    void SetzmDXSysexBufferSize(std::uint16_t size);
    // Also the capacity of the event ring.
    std::uint16_t zmDXSysexBufferCount() const { return sysexBufferCount_; }
    void SetzmDXSysexBufferCount(std::uint16_t count);
    // When true, short messages are ignored. Any thread.
    bool zmDXSysexOnly() const { return sysexOnly_.load(std::memory_order_relaxed); }
    void SetzmDXSysexOnly(bool only);
    // The text of the last short message (FormatShortEvent).
    std::string zmDXShortEventString() const;

    TMidiInputEvent OnzmDXMidiInputSynchronized; // GUI thread
    TMidiInputEvent OnzmDXMidiInput; // reception thread
    TMidiNotifyEvent OnzmDXSysExOverflow; // GUI thread: every system-exclusive buffer is full
    TMidiNotifyEvent OnzmDXPortGone; // GUI thread: the open port went away (once per open)

    // Which back end the ports are listed and opened on (PreferredMidiApi at construction).
    MidiApi zmDXMidiApi() const { return ports_.Api(); }
    void SetzmDXMidiApi(MidiApi api);
    // Takes a port as the options stored it, without asking the back end: OpenDevice looks for
    // the name (or, without one, the number) and reports through zmDXError when it is missing.
    void SelectStoredPort(const std::string& name, int id);
    // The names of the back end's input ports now, in port-number order.
    std::vector<std::string> PortNames();

    // Opens the selected port; never raises: a failure leaves the port closed and its code in
    // zmDXError. Does nothing with device -1 or when open.
    void OpenDevice();
    // Starts delivering messages; nothing arrives before.
    void StartInput();
    void CloseDevice();
    bool IsOpen() const { return open_; }
    // Whether the open port went away.
    bool PortGone() const { return portGone_; }

    // Takes the bytes of the oldest system-exclusive block received (a piece of
    // zmDXSysexBufferSize bytes when the block was longer) and frees its buffer for the next.
    bool ReadLongMessage(std::vector<std::uint8_t>& bytes);

    // "Note On 90 40 64"; the language's "Unrecognized MIDI Event" for what has no name.
    static std::string FormatShortEvent(TMIDIShortEvent shortEvent);
    static std::string ErrorText(std::uint32_t code);

protected:
    // Reception thread: stores the last message and calls OnzmDXMidiInput.
    virtual void DispatchShortInput(TMIDIShortEvent shortEvent, std::uint32_t extra);
    // GUI thread: calls OnzmDXMidiInputSynchronized.
    virtual void DispatchShortInputSynchronized(TMIDIShortEvent shortEvent, std::uint32_t extra);
    // GUI thread: calls OnzmDXSysExOverflow.
    virtual void DispatchSysExOverflow();

private:
    friend class TDXMIDIThread;
    [[noreturn]] void Raise(const std::string& text) const;
    std::vector<std::string> ListedPortsOrRaise();
    void ReportPortGone();
    void FreeReception();

    std::string productName_ = kMidiNoDeviceName;
    int deviceId_ = -1;
    std::uint32_t error_ = 0;
    std::uint16_t sysexBufferSize_ = kMidiDefaultSysexBufferSize;
    std::uint16_t sysexBufferCount_ = kMidiDefaultSysexBufferCount;
    std::atomic<bool> sysexOnly_ { false };
    std::atomic<TMIDIShortEvent> lastShort_ { 0 };
    std::atomic<bool> openForDispatch_ { false };
    bool open_ = false;
    bool portGone_ = false;
    MidiPortLister ports_;
    std::unique_ptr<MidiReception> reception_;
    std::unique_ptr<MidiEventRing> ring_;
    std::unique_ptr<TDXMIDIThread> thread_;
    std::unique_ptr<MidiInputConnection> connection_;
};

} // namespace nd
