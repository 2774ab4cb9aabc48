// TzmDXMidiOut: the component that sends to one MIDI output port (a destination of the ALSA
// sequencer or of JACK MIDI), kept by name as well as by number. Number -1 stands where the
// system's MIDI mapper stood: an output port of the program's own ("NimbuloDovo Out:out") that
// other programs connect to themselves.
// Thread: GUI for selection, open and close; the sends from any thread (the GUI and the
// reception thread both send), one at a time: a send holds a lock only while the port takes the
// message, and allocates nothing for a short message.
#pragma once

#include "engine/TzmDXComponent.h"
#include "midi/MidiPortLister.h"
#include "midi/MidiShortEvent.h"
#include "platform/rtmidi/MidiPortSystem.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace nd {

class EmidioutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TMidiOutputNotifyEvent = std::function<void(Component* sender)>;

// One message for SendEvent: a short message, or a system-exclusive block when sysexData is set.
struct TMidiEvent {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t time = 0;
    std::uint16_t sysexLength = 0;
    const std::uint8_t* sysexData = nullptr;
};

// The product name of device -1.
inline constexpr const char* kMidiOwnOutputName = "NimbuloDovo Out";

class TzmDXMidiOut : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXMidiOut(Component* owner);
    ~TzmDXMidiOut() override;

    // Setting it selects the first port of that name (-1's name included); raises
    // EmidioutputError when open or when no port has the name.
    const std::string& zmDXProductName() const { return productName_; }
    void SetzmDXProductName(const std::string& name);
    // -1: the program's own output port. Raises EmidioutputError when open or not below the
    // number of ports.
    int zmDXDeviceID() const { return deviceId_; }
    void SetzmDXDeviceID(int id);
    // GUI thread: a system-exclusive block has been sent.
    TMidiOutputNotifyEvent OnzmDXmidioutput;

    // Takes a port as the options stored it, without asking the back end: OpenDevice looks for
    // the name (or, without one, the number) and reports through LastResult when it is missing.
    void SelectStoredPort(const std::string& name, int id);

    MidiApi zmDXMidiApi() const { return ports_.Api(); }
    void SetzmDXMidiApi(MidiApi api);
    std::vector<std::string> PortNames();

    // Never raises: false when already open or the port would not open (the code in
    // LastResult).
    virtual bool OpenDevice();
    virtual bool CloseDevice();
    bool IsOpen() const { return open_.load(std::memory_order_acquire); }
    std::uint32_t LastResult() const { return lastResult_.load(std::memory_order_relaxed); }

    // Raise EmidioutputError when the port is closed or refuses the message.
    virtual void SendEvent(const TMidiEvent& event);
    virtual void SendShortMessage(TMIDIShortEvent message);
    virtual void SendLongMessage(const std::uint8_t* data, std::size_t length);

    // Whether the port sent to is still there (asks the back end; GUI thread).
    bool PortPresent();

private:
    [[noreturn]] void Raise(std::uint32_t code);
    [[noreturn]] void Raise(const std::string& text) const;
    void Send(const std::uint8_t* bytes, std::size_t size);
    std::vector<std::string> ListedPortsOrRaise();

    std::string productName_;
    int deviceId_ = 0;
    std::atomic<std::uint32_t> lastResult_ { 0 };
    std::atomic<bool> open_ { false };
    MidiPortLister ports_;
    std::mutex sendMutex_;
    std::unique_ptr<MidiOutputConnection> connection_;
    std::string openedName_;
    // Read by calls posted to the GUI thread; null once the component is gone.
    std::shared_ptr<TzmDXMidiOut*> alive_ = std::make_shared<TzmDXMidiOut*>(this);
};

} // namespace nd
