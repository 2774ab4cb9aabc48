// The main program's checks of what a plug-in wrote into the shared block: nothing read from
// the block is trusted until it has been held against the block's real size and the limits
// the main program can serve.
// Thread: any; lock-free, no allocation.
#pragma once

#include "bridge/BridgeBlockLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace nd {

// What the main program can serve: the largest block and the most channels each way.
struct BridgeLimits {
    int maxFrames = 8192;
    int maxInputs = 10;
    int maxOutputs = 10;
};

// A process command that passed the checks.
struct BridgeBlockInfo {
    int sampleFrames = 0;
    int numInputs = 0;
    int numOutputs = 0;
    int blockSize = 0;
    float sampleRate = 0; // the host's rate, finite and plausible
    int sampleRateHz = 0; // the same, rounded
};

// The lowest and highest sample rate taken from a plug-in.
inline constexpr float kBridgeLowestRate = 1.0f;
inline constexpr float kBridgeHighestRate = 10'000'000.0f;

// Accepts a process command when every count is within the limits, BlockSize covers the block,
// the block's channels (at BlockSize frames) fit into blockBytes, and the rate is a plausible
// number; otherwise nothing.
std::optional<BridgeBlockInfo> CheckProcessBlock(
    const PlugStatus& status, std::size_t blockBytes, const BridgeLimits& limits) noexcept;

// Accepts a short MIDI message with a status byte, two data bytes below 128 and nothing above.
bool IsValidMidiShortEvent(std::uint32_t midiData) noexcept;

// How many output channels of a rejected block lie wholly inside blockBytes, so they can be
// silenced without trusting the rest of it (0 when the counts make no sense).
int SilenceableOutputs(const PlugStatus& status, std::size_t blockBytes) noexcept;

} // namespace nd
