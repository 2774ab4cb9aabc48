// TDXMIDIThread: the reception thread of an open MIDI input ("nd-midi"). It takes the notices of
// the input's MidiReception in arrival order: drops timing clock and active sensing, drops short
// messages while the input takes system-exclusive only, dispatches short messages on its own
// thread and hands them to the GUI thread when the input has a synchronized handler, and files
// system-exclusive pieces in the event ring. Between messages it looks, twice a second, whether
// the input's port is still there, and has a port that went away reported once.
// The thread asks for real-time scheduling below the audio threads' where the system grants it.
// Thread: construction and Stop on the GUI thread; the loop on its own thread, which never
// allocates per message (a hand-over to the GUI thread posts one call per burst at most).
#pragma once

#include "midi/MidiReception.h"
#include "platform/rtmidi/MidiPortSystem.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace nd {

class TzmDXMidiIn;
class MidiEventRing;

// How often the reception thread looks for its port.
inline constexpr std::chrono::milliseconds kMidiPortWatchInterval { 500 };

class TDXMIDIThread {
public:
    // Starts the thread at once. portName is the stable name of the opened port; the port watch
    // lists ports on a system of api made on the thread.
    TDXMIDIThread(TzmDXMidiIn& input, MidiReception& reception, MidiEventRing& ring, MidiApi api,
        std::string portName);
    // Stops and joins the thread.
    ~TDXMIDIThread();
    TDXMIDIThread(const TDXMIDIThread&) = delete;
    TDXMIDIThread& operator=(const TDXMIDIThread&) = delete;

    // Ends the loop and waits for it; GUI calls it posted but not yet run are dropped.
    void Stop();

private:
    struct GuiLink;
    void Run();
    void Handle(const MidiNotice& notice);
    void WatchPort();
    // Posts one drain of the GUI hand-over unless one is pending.
    void PostGuiDrain();

    TzmDXMidiIn& input_;
    MidiReception& reception_;
    MidiEventRing& ring_;
    const MidiApi api_;
    const std::string portName_;
    std::shared_ptr<GuiLink> gui_;
    std::atomic<bool> stop_ { false };
    std::chrono::steady_clock::time_point nextWatch_;
    bool goneReported_ = false;
    std::unique_ptr<MidiPortSystem> watchSystem_;
    std::thread thread_;
};

} // namespace nd
