// BridgeAppSide: the main program's end of the bridge. It claims a plug-in's instance, waits
// for its commands, checks every block against the block's real size and the limits it was
// given, offers the input channels and takes the output channels in its own memory, answers,
// queues MIDI for the host and releases the claim when it stops serving.
// Thread: construction and destruction on any thread (allocates). Claim, WaitAnnounce,
// WaitCommand, the channel accessors, Answer, Serve and Release on one serving thread: they
// make system calls and wait, but allocate nothing after Claim and take no locks.
// QueueMidiToHost on one producer thread (lock-free, no allocation); Wake on any thread.
#pragma once

#include "bridge/BridgeBlockCheck.h"
#include "engine/SpscRing.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemoryBlock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace nd {

// What one wait came to.
enum class BridgeAppEvent {
    NotClaimed, // nothing to wait on: Claim first
    TimedOut, // no command within the time
    Woken, // Wake was called
    Process, // an audio block passed the checks: fill the outputs, then Answer
    Midi, // a MIDI message for the main program (MidiData()): hand it on, then Answer
    Rejected, // a block or message failed the checks: already answered with silence
    Suspended, // the host suspended the plug-in; the claim stays
    Closed, // the plug-in ended; the claim is gone, search again
    PlugGone, // the plug-in died without a word; the claim is gone, search again
    Ignored, // a command code that means nothing
};

// The main program's work on the plug-in's commands, for Serve; called on the serving thread.
class BridgeAppHandler {
public:
    virtual ~BridgeAppHandler() = default;
    // inputs holds block.numInputs channels, outputs block.numOutputs channels (silent on
    // entry), each of block.sampleFrames samples in the main program's own memory.
    virtual void BridgeProcess(const BridgeBlockInfo& block, std::span<const float* const> inputs,
        std::span<float* const> outputs) noexcept = 0;
    virtual void BridgeMidi(std::uint32_t midiData) noexcept = 0;
};

class BridgeAppSide {
public:
    // owner: the user whose blocks are served (our own; tests name another).
    BridgeAppSide(std::string_view baseName, BridgeLimits limits, uid_t owner = ::geteuid());
    ~BridgeAppSide();
    BridgeAppSide(const BridgeAppSide&) = delete;
    BridgeAppSide& operator=(const BridgeAppSide&) = delete;

    // Claims the first free live instance 0 … 15 and answers its number, or -1 when there is
    // none (the number already claimed when there is one).
    int Claim();
    int Instance() const noexcept { return instance_; }
    // Waits up to timeout for a plug-in to announce itself (true when one did); makes the
    // announce event when it does not exist yet.
    bool WaitAnnounce(std::chrono::milliseconds timeout);

    // Waits up to timeout for one command of the claimed plug-in, in short slices after each
    // of which it looks whether the plug-in still lives and whether Wake was called. A command
    // still unanswered from the last call is answered first.
    BridgeAppEvent WaitCommand(std::chrono::milliseconds timeout) noexcept;
    // After Process: the checked block, its channels (null beyond the block's counts).
    const BridgeBlockInfo& Block() const noexcept { return block_; }
    const float* InputChannel(int channel) const noexcept;
    float* OutputChannel(int channel) noexcept;
    // After Midi: the message (status in bits 0-7, data bytes below 128).
    std::uint32_t MidiData() const noexcept { return midiData_; }
    // Answers the command WaitCommand returned (Process: the output channels go into the
    // block, with one queued message for the host). Does nothing when no answer is due.
    void Answer() noexcept;
    // WaitCommand, the handler's work and Answer in one.
    BridgeAppEvent Serve(std::chrono::milliseconds timeout, BridgeAppHandler& handler) noexcept;
    // Ends a WaitCommand or WaitAnnounce of the serving thread soon (it answers Woken).
    void Wake() noexcept { wake_.store(true, std::memory_order_release); }

    // Queues a message for the host; one goes out with each answered block, in order. False
    // when the queue is full (the message is dropped).
    bool QueueMidiToHost(std::uint32_t midiData) noexcept { return midiToHost_.TryPush(midiData); }
    // Gives the instance back (Connected = 0) and lets go of its objects.
    void Release() noexcept;

private:
    enum class Due { Nothing, Process, Midi };

    bool TryClaim(int instance);
    void Drop() noexcept;
    BridgeAppEvent Carry() noexcept;
    BridgeAppEvent TakeBlock(const PlugStatus& status) noexcept;
    void SendQueuedMidi() noexcept;
    bool TakeWake() noexcept { return wake_.exchange(false, std::memory_order_acq_rel); }
    std::size_t MapLimit() const noexcept;

    std::string baseName_;
    BridgeLimits limits_;
    uid_t owner_;
    int instance_ = -1;
    Due due_ = Due::Nothing;
    BridgeBlockInfo block_;
    std::uint32_t midiData_ = 0;
    SharedMemoryBlock shared_;
    NamedEvent commandEvent_;
    NamedEvent answerEvent_;
    NamedEvent announceEvent_;
    bool madeAnnounceEvent_ = false;
    std::atomic<bool> wake_ { false };
    // Channel copies in our own (aligned) memory, sized by the limits once.
    std::vector<float> samples_;
    std::vector<const float*> inputChannels_;
    std::vector<float*> outputChannels_;
    SpscRing<std::uint32_t> midiToHost_;
};

} // namespace nd
