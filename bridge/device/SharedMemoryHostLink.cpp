/*
 * Adapts the app side of the shared-memory protocol to the device's BridgeHostLink interface. Each
 * call passes straight to the one BridgeAppSide member, and WaitCommand turns the protocol's event
 * into a command record or into none.
 */
#include "bridge/device/SharedMemoryHostLink.h"

namespace nd {

SharedMemoryHostLink::SharedMemoryHostLink(const std::string& baseName, BridgeLimits limits)
    : side_(baseName, limits)
{
}

// The base name was given at construction, on the thread that starts the device.
int SharedMemoryHostLink::Claim(const std::string&) { return side_.Claim(); }

std::optional<BridgeCommandRecord> SharedMemoryHostLink::WaitCommand(
    std::chrono::milliseconds timeout)
{
    BridgeCommandRecord record;
    // Each protocol event maps to one outcome: events that carry a command fill the record, and
    // the rest give none, so the device only ever sees Process, Midi, Suspend and Close.
    switch (side_.WaitCommand(timeout)) {
    case BridgeAppEvent::NotClaimed:
        // No plug-in yet: wait for one to announce itself; the device searches again after.
        side_.WaitAnnounce(timeout);
        return std::nullopt;
    // The counts are copied from the block the protocol has already checked, so the channels
    // InputChannel and OutputChannel return are the ones this record describes.
    case BridgeAppEvent::Process: {
        const BridgeBlockInfo& block = side_.Block();
        record.command = BridgeCommand::Process;
        record.sampleRate = block.sampleRate;
        record.blockSize = block.blockSize;
        record.frames = block.sampleFrames;
        record.inputs = block.numInputs;
        record.outputs = block.numOutputs;
        return record;
    }
    case BridgeAppEvent::Midi:
        record.command = BridgeCommand::Midi;
        record.midiData = side_.MidiData();
        return record;
    case BridgeAppEvent::Suspended:
        record.command = BridgeCommand::Suspend;
        return record;
    case BridgeAppEvent::Closed:
    // A plug-in that went away without closing is reported as a close, so the device switches off,
    // closes the view and searches again.
    case BridgeAppEvent::PlugGone:
        record.command = BridgeCommand::Close;
        return record;
    case BridgeAppEvent::TimedOut:
    case BridgeAppEvent::Woken:
    case BridgeAppEvent::Rejected: // already answered with silence
    case BridgeAppEvent::Ignored:
        return std::nullopt;
    }
    // Reached only for a value outside the listed events; it is treated like a time-out.
    return std::nullopt;
}

const float* SharedMemoryHostLink::InputChannel(int channel) { return side_.InputChannel(channel); }

float* SharedMemoryHostLink::OutputChannel(int channel) { return side_.OutputChannel(channel); }

void SharedMemoryHostLink::Answer() { side_.Answer(); }

void SharedMemoryHostLink::QueueMidiToHost(std::uint32_t message)
{
    side_.QueueMidiToHost(message);
}

void SharedMemoryHostLink::Wake() { side_.Wake(); }

void SharedMemoryHostLink::Release() { side_.Release(); }

} // namespace nd
