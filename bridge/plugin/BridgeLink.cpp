/*
 * Holds at most one BridgePlugSide session, created by Connect. ProcessBlock and Midi turn the
 * protocol's outcomes into LinkAnswer values and keep the connected flag the editor reads, and
 * Close ends the session and frees it. Without a session every call answers NotConnected.
 */
#include "bridge/plugin/BridgeLink.h"

#include "bridge/BridgePlugSide.h"

#include <algorithm>
#include <cmath>

namespace nd {

struct BridgeLink::Session {
    Session(std::string_view baseName, int inputs, int outputs, BridgePlugOptions options)
        : side(baseName, inputs, outputs, options)
    {
    }
    BridgePlugSide side;
};

BridgeLink::BridgeLink(std::string_view baseName, int32_t numInputs, int32_t numOutputs)
    : baseName_(baseName)
    , numInputs_(numInputs)
    , numOutputs_(numOutputs)
{
}

BridgeLink::~BridgeLink() { Close(); }

bool BridgeLink::Connect(int32_t blockSize)
{
    // Any earlier session is closed and freed first, so only one exists at a time.
    Close();
    BridgePlugOptions options;
    // The block keeps the default capacity when the host's block is smaller, and grows to
    // blockSize when it is larger.
    options.capacityFrames = std::max(options.capacityFrames, static_cast<int>(blockSize));
    session_ = std::make_unique<Session>(baseName_, numInputs_, numOutputs_, options);
    // A failed open leaves no session, so every later block takes the not-connected path.
    if (!session_->side.IsOpen()) {
        session_.reset();
        return false;
    }
    instanceNo_.store(session_->side.Instance(), std::memory_order_relaxed);
    return true;
}

LinkAnswer BridgeLink::ProcessBlock(const HostBlock& block, MidiForHost& midiForHost) noexcept
{
    // Cleared first, so a message from an earlier block is never handed on twice.
    midiForHost.pending = false;
    if (!session_) {
        connected_.store(false, std::memory_order_relaxed);
        // As the protocol does for every block it gets no answer for.
        if (block.mode == OutputMode::Replace && block.outputs && block.frames > 0)
            for (int32_t channel = 0; channel < numOutputs_; ++channel)
                if (float* out = block.outputs[channel])
                    std::fill_n(out, block.frames, 0.0f);
        return LinkAnswer::NotConnected;
    }
    // A host's rate that is no number reads as none; the main program refuses it.
    const float rate
        = std::isfinite(block.sampleRate) ? static_cast<float>(block.sampleRate) : 0.0f;
    const BridgeBlockOutcome outcome
        = session_->side.ProcessBlock(block.inputs, block.outputs, block.frames, rate,
            block.mode == OutputMode::Add ? BridgeOutputMode::Add : BridgeOutputMode::Replace);
    if (outcome.midiToHost) {
        midiForHost.pending = true;
        midiForHost.shortEvent = *outcome.midiToHost;
    }
    // A time-out or an outstanding answer still counts as connected; only a missing main program
    // or a missing block clears the flag.
    connected_.store(outcome.result != BridgeBlockResult::NotConnected
            && outcome.result != BridgeBlockResult::NoBlock,
        std::memory_order_relaxed);
    switch (outcome.result) {
    case BridgeBlockResult::Answered:
        return LinkAnswer::Answered;
    case BridgeBlockResult::TimedOut:
    // An answer still outstanding from an earlier block is reported to the host as a time-out.
    case BridgeBlockResult::AnswerOutstanding:
        return LinkAnswer::TimedOut;
    default:
        return LinkAnswer::NotConnected;
    }
}

LinkAnswer BridgeLink::Midi(uint32_t shortEvent) noexcept
{
    if (!session_)
        return LinkAnswer::NotConnected;
    // Status comes from bits 0-7 and the data bytes from bits 8-15 and 16-23; for example,
    // 0x7F3C90 gives 0x90, 0x3C and 0x7F.
    const bool delivered = session_->side.Midi(static_cast<std::uint8_t>(shortEvent & 0xFF),
        static_cast<std::uint8_t>((shortEvent >> 8) & 0xFF),
        static_cast<std::uint8_t>((shortEvent >> 16) & 0xFF));
    return delivered ? LinkAnswer::Answered : LinkAnswer::TimedOut;
}

void BridgeLink::Suspend() noexcept
{
    if (session_)
        session_->side.Suspend();
}

void BridgeLink::Close() noexcept
{
    if (!session_)
        return;
    // The main program is told first, while the session's events still exist.
    session_->side.Close();
    session_.reset();
}

} // namespace nd
