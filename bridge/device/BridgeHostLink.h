// BridgeHostLink: what the host-side bridge device needs of the shared-memory protocol: claim a
// plug-in instance, wait for its commands, reach the channel blocks of a process command, answer,
// pass MIDI to the host and let go. The device is written against this, so tests can drive it
// with a stand-in plug-in.
// Thread: the device's command thread; Wake on the GUI thread; Release also on the GUI thread
// once the command thread has ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace nd {

enum class BridgeCommand : std::uint8_t { Process = 1, Suspend = 2, Close = 3, Midi = 4 };

// A command as the plug-in posted it. For a process command the counts have been checked
// against the shared block's real size: the channel blocks they describe lie inside it.
struct BridgeCommandRecord {
    BridgeCommand command = BridgeCommand::Process;
    std::uint32_t midiData = 0; // status in bits 0-7, data bytes in bits 8-15 and 16-23
    float sampleRate = 44100.0f;
    int blockSize = 0; // the largest block the plug-in announced
    int frames = 0; // frames of this block
    int inputs = 0;
    int outputs = 0;
};

class BridgeHostLink {
public:
    virtual ~BridgeHostLink() = default;

    // Claims the first free instance under the base name; -1 when none is free (the link then
    // waits for a plug-in's announcement instead of a command).
    virtual int Claim(const std::string& baseName) = 0;
    // Waits up to timeout. None on a time-out, after an announcement (search again), or when a
    // block failed the checks (it has been answered with silence already).
    virtual std::optional<BridgeCommandRecord> WaitCommand(std::chrono::milliseconds timeout) = 0;
    // The channel blocks of the last process command; null for a channel the block does not
    // hold.
    virtual const float* InputChannel(int channel) = 0;
    virtual float* OutputChannel(int channel) = 0;
    // Tells the plug-in its command has been handled.
    virtual void Answer() = 0;
    // A MIDI message for the host; the link hands on one per block, in order, none lost.
    virtual void QueueMidiToHost(std::uint32_t message) = 0;
    // Unmaps the block and keeps the claim (the plug-in was suspended).
    virtual void CloseView() = 0;
    // Ends a WaitCommand now (the device is stopping); the wait returns none.
    virtual void Wake() = 0;
    // Gives the instance back (Connected = 0) and closes everything.
    virtual void Release() = 0;
};

} // namespace nd
