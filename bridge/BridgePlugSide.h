// BridgePlugSide: the plug-in's end of a bridge instance. It takes the smallest free instance
// number, owns the shared block and the two events, posts audio blocks, MIDI and state changes
// to the main program and takes back its answers; it never keeps the host waiting for more
// than one answer time-out.
// Thread: construction, SetBlockSize, Suspend and Close on the host's control thread (they make
// system calls and may allocate); ProcessBlock and Midi on the host's audio thread (no
// allocation, no locks; they wait for the main program's answer at most the answer time-out,
// and grow the block there only when the host exceeds the block size it announced). The host
// never calls two of them at once.
#pragma once

#include "bridge/BridgeBlockLayout.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ipc/SharedMemoryBlock.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nd {

struct BridgePlugOptions {
    int capacityFrames = kBridgeInitialCapacityFrames;
    std::chrono::milliseconds answerTimeout { 500 };
    // The search for a free instance number gives up beyond this one.
    int lastInstance = 255;
};

// What became of one audio block.
enum class BridgeBlockResult {
    Answered, // the main program's output came back
    NotConnected, // no main program has claimed this instance: nothing was exchanged
    TimedOut, // posted, but no answer within the time-out
    AnswerOutstanding, // an earlier answer is still missing: nothing was posted, no wait
    NoBlock, // the shared block could not be made (or grown)
};

struct BridgeBlockOutcome {
    BridgeBlockResult result = BridgeBlockResult::NoBlock;
    // A message the main program sent for the host, to pass on as a MIDI event.
    std::optional<std::uint32_t> midiToHost;
};

// How the main program's output channels meet the host's output buffers.
enum class BridgeOutputMode {
    Replace, // written over; silence when there is no answer
    Add, // added; left as they are when there is no answer
};

class BridgePlugSide {
public:
    // Takes an instance number and makes the events and the block; IsOpen() tells whether that
    // worked. Wakes a main program that waits for a plug-in.
    BridgePlugSide(
        std::string_view baseName, int numInputs, int numOutputs, BridgePlugOptions options = {});
    ~BridgePlugSide();
    BridgePlugSide(const BridgePlugSide&) = delete;
    BridgePlugSide& operator=(const BridgePlugSide&) = delete;

    bool IsOpen() const noexcept { return block_.IsOpen(); }
    int Instance() const noexcept { return instance_; }
    int NumInputs() const noexcept { return status_.NumInputs; }
    int NumOutputs() const noexcept { return status_.NumOutputs; }
    int CapacityFrames() const noexcept { return capacityFrames_; }
    // Whether a main program has claimed the instance, as the block says now.
    bool IsConnected() const noexcept;

    // The host's block size: the block grows here, off the audio thread, when it must.
    bool SetBlockSize(int frames);

    // One audio block: inputs holds NumInputs() channels, outputs NumOutputs() channels, each
    // of frames samples (a null channel reads as silence and is skipped on output).
    BridgeBlockOutcome ProcessBlock(const float* const* inputs, float* const* outputs, int frames,
        float sampleRate, BridgeOutputMode mode = BridgeOutputMode::Replace) noexcept;
    // Passes a short MIDI message to the main program and waits for its answer; false when it
    // was not delivered (not connected, an answer outstanding, or no answer in time).
    bool Midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept;
    // The host suspends the plug-in; the claim stays.
    void Suspend() noexcept;
    // Tells the main program the instance ends, then removes the block and the events.
    void Close() noexcept;

private:
    bool TakeInstance(std::string_view baseName, int lastInstance);
    bool Grow(int frames) noexcept;
    void Post(BridgeCommandCode command) noexcept;
    // Waits for the answer to what was just posted; a miss is remembered as outstanding.
    bool AwaitAnswer() noexcept;
    // True when no answer is outstanding any more (a late one has arrived meanwhile).
    bool AnswerSettled() noexcept;
    std::optional<std::uint32_t> TakeMidiToHost() noexcept;

    std::string baseName_;
    // The names of the instance's objects, for Close.
    std::string blockName_;
    std::string commandName_;
    std::string answerName_;
    BridgePlugOptions options_;
    int instance_ = -1;
    int capacityFrames_ = 0;
    int hostBlockSize_ = kBridgeInitialCapacityFrames;
    bool answerOutstanding_ = false;
    PlugStatus status_;
    SharedMemoryBlock block_;
    NamedEvent commandEvent_;
    NamedEvent answerEvent_;
};

} // namespace nd
