// MidiPortSystem: what the MIDI port components need of the system's MIDI, as a small interface,
// so their logic runs against RtMidi (the ALSA sequencer or JACK MIDI) or against a test double.
// A system lists the ports of one back end and opens connections to them by name.
// Thread: a system object belongs to one thread (listing and opening may allocate and block);
// a MidiInputSink is called on the back end's own thread (JACK's process thread or the ALSA
// sequencer's reader), so it must not block or allocate; a MidiOutputConnection's Send may run
// on any one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nd {

enum class MidiApi { AlsaSequencer, JackMidi };
enum class MidiDirection { Input, Output };

// What a system call came to; the components turn these into their result codes.
enum class MidiStatus {
    Ok,
    NoSystem, // the back end cannot be reached (no sequencer device, no JACK server)
    NoSuchPort, // no port of that name (now)
    OpenFailed, // the port is there but would not connect
    NotReady, // the output cannot take the message now; trying again may work
    SendFailed,
};

// Receives every complete message of an open input: bytes [0, size), a status byte first.
class MidiInputSink {
public:
    virtual ~MidiInputSink() = default;
    // The back end's thread; no allocation, no lock, no blocking.
    virtual void MidiReceived(const std::uint8_t* bytes, std::size_t size) noexcept = 0;
};

// An open input; destroying it disconnects, and no call reaches the sink after the destructor.
class MidiInputConnection {
public:
    virtual ~MidiInputConnection() = default;
};

// An open output; destroying it disconnects.
class MidiOutputConnection {
public:
    virtual ~MidiOutputConnection() = default;
    // Sends one complete message (a short message, or a whole system-exclusive block).
    virtual MidiStatus Send(const std::uint8_t* bytes, std::size_t size) noexcept = 0;
};

class MidiPortSystem {
public:
    virtual ~MidiPortSystem() = default;
    virtual MidiApi Api() const = 0;
    // The ports others offer in that direction (sources to read, destinations to write), in the
    // system's order; why says what failed when the status is not Ok.
    virtual MidiStatus ListPorts(
        MidiDirection direction, std::vector<std::string>& names, std::string* why = nullptr)
        = 0;
    // Connects an input of the program's own to the named source.
    virtual std::unique_ptr<MidiInputConnection> OpenInput(
        const std::string& portName, MidiInputSink& sink, MidiStatus& status, std::string& why)
        = 0;
    // Connects an output of the program's own to the named destination; an empty name opens an
    // output of the program's own that other programs connect to themselves.
    virtual std::unique_ptr<MidiOutputConnection> OpenOutput(
        const std::string& portName, MidiStatus& status, std::string& why)
        = 0;
};

// Makes a system for a back end; the program's factory makes RtMidi systems, tests may set theirs.
using MidiPortSystemFactory = std::function<std::unique_ptr<MidiPortSystem>(MidiApi)>;
std::unique_ptr<MidiPortSystem> CreateMidiPortSystem(MidiApi api);
// Replaces the factory (nullptr restores RtMidi); set it before opening any port.
void SetMidiPortSystemFactory(MidiPortSystemFactory factory);

// The back end ports open on unless told otherwise: the ALSA sequencer, or JACK MIDI when the
// program plays on JACK or the performer asked for it. Any thread.
MidiApi PreferredMidiApi();
void SetPreferredMidiApi(MidiApi api);
// "ALSA sequencer" or "JACK MIDI".
const char* MidiApiName(MidiApi api);

} // namespace nd
