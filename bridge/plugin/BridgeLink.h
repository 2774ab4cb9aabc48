// The plug-in's end of the exchange with the running main program: the one place where the
// shared-memory protocol is called. Everything else in the plug-in sees only these answers, so
// the protocol is wired in here and nowhere else.
// Thread: construction, Connect, Suspend, Close and destruction on the host's main thread (may
// allocate); ProcessBlock and Midi on the host's audio thread (no allocation, no lock; they wait
// at most the protocol's time-out for an answer).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace nd {

enum class LinkAnswer {
    NotConnected, // no main program (or no shared block): nothing was exchanged; replaced
                  // outputs are silent, added ones stay as they were
    Answered, // the main program answered: the outputs hold its channels
    TimedOut, // connected, but no answer in time: outputs as for NotConnected
};

enum class OutputMode {
    Add, // the host's old accumulating call: the answer is added to the outputs
    Replace, // the answer replaces the outputs
};

// One audio block of the host, as handed to the plug-in.
struct HostBlock {
    double sampleRate = 0.0;
    int32_t hostBlockSize = 0; // the largest block the host announced
    int32_t frames = 0; // this block
    const float* const* inputs = nullptr; // numInputs channels of frames samples
    float* const* outputs = nullptr; // numOutputs channels of frames samples
    OutputMode mode = OutputMode::Replace;
};

// A short MIDI message the main program wants the host to receive (status in bits 0-7).
struct MidiForHost {
    bool pending = false;
    uint32_t shortEvent = 0;
};

class BridgeLink {
public:
    BridgeLink(std::string_view baseName, int32_t numInputs, int32_t numOutputs);
    ~BridgeLink();
    BridgeLink(const BridgeLink&) = delete;
    BridgeLink& operator=(const BridgeLink&) = delete;

    // Takes an instance number and creates the instance's events and shared block for
    // blockSize frames, then wakes a waiting main program. False: no block, which counts as
    // "not connected" for every block after.
    bool Connect(int32_t blockSize);

    // Announces the block (growing the shared block first when it is larger than the block
    // holds), takes the main program's MIDI for the host, and when connected exchanges the
    // channels. Without an answer, replaced outputs are silent and added ones stay as they were.
    LinkAnswer ProcessBlock(const HostBlock& block, MidiForHost& midiForHost) noexcept;
    // Passes one short MIDI message and waits for its answer.
    LinkAnswer Midi(uint32_t shortEvent) noexcept;
    // Tells the main program the host suspended the plug-in (no wait).
    void Suspend() noexcept;
    // Tells the main program the plug-in goes away and frees the events and the block.
    // Safe to call more than once.
    void Close() noexcept;

    int32_t InstanceNo() const noexcept { return instanceNo_.load(std::memory_order_relaxed); }
    // The last "connected" seen at a block; read by the editor.
    bool IsConnected() const noexcept { return connected_.load(std::memory_order_relaxed); }

private:
    struct Session; // the protocol's handles and the local status images

    std::string baseName_;
    int32_t numInputs_;
    int32_t numOutputs_;
    std::atomic<int32_t> instanceNo_ { 0 };
    std::atomic<bool> connected_ { false };
    std::unique_ptr<Session> session_;
};

} // namespace nd
