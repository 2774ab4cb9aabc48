/*
 * Checks what a plug-in wrote into its shared block before the main program uses it. A process
 * command becomes a BridgeBlockInfo only after its counts, byte size and rate pass. MIDI words are
 * held to short-message form, and a rejected block gets a count of the outputs that can be
 * silenced.
 */
#include "bridge/BridgeBlockCheck.h"

#include <cmath>

namespace nd {

namespace {

    bool Within(std::int32_t value, int low, int high) noexcept
    {
        return value >= low && value <= high;
    }

} // namespace

std::optional<BridgeBlockInfo> CheckProcessBlock(
    const PlugStatus& status, std::size_t blockBytes, const BridgeLimits& limits) noexcept
{
    // BlockSize may not be below SampleFrames, and any negative count fails here before it is cast
    // to size_t.
    if (!Within(status.SampleFrames, 0, limits.maxFrames)
        || !Within(status.BlockSize, status.SampleFrames, limits.maxFrames)
        || !Within(status.NumInputs, 0, limits.maxInputs)
        || !Within(status.NumOutputs, 0, limits.maxOutputs))
        return std::nullopt;
    // The counts are bounded by the limits now, so the sizes cannot overflow.
    const auto channels = static_cast<std::size_t>(status.NumInputs + status.NumOutputs);
    // Example: 2 inputs and 2 outputs at BlockSize 512 need 42 + 4·512·4 = 8234 bytes, so a
    // smaller mapping is refused.
    if (BridgeBlockBytes(channels, static_cast<std::size_t>(status.BlockSize)) > blockBytes)
        return std::nullopt;
    // The comparison is false for NaN, so NaN is refused too.
    if (!(status.SampleRate >= kBridgeLowestRate && status.SampleRate <= kBridgeHighestRate))
        return std::nullopt;
    BridgeBlockInfo info;
    info.sampleFrames = status.SampleFrames;
    info.numInputs = status.NumInputs;
    info.numOutputs = status.NumOutputs;
    info.blockSize = status.BlockSize;
    info.sampleRate = status.SampleRate;
    info.sampleRateHz = static_cast<int>(std::nearbyint(status.SampleRate));
    return info;
}

bool IsValidMidiShortEvent(std::uint32_t midiData) noexcept
{
    const std::uint32_t status = midiData & 0xFF;
    const std::uint32_t data1 = (midiData >> 8) & 0xFF;
    const std::uint32_t data2 = (midiData >> 16) & 0xFF;
    // Example: PackMidiShortEvent(0x90, 60, 100) passes, while any set bit in the top byte or a
    // status below 0x80 fails.
    return (midiData >> 24) == 0 && status >= 0x80 && data1 < 0x80 && data2 < 0x80;
}

int SilenceableOutputs(const PlugStatus& status, std::size_t blockBytes) noexcept
{
    if (status.SampleFrames <= 0 || status.NumInputs < 0 || status.NumOutputs <= 0
        || blockBytes <= bridge_layout::kChannelData)
        return 0;
    const std::size_t channelBytes = static_cast<std::size_t>(status.SampleFrames) * sizeof(float);
    // Channels are counted at SampleFrames each, behind the status bytes. Example: 8234 bytes at
    // 512 frames give 8192 / 2048 = 4 channels, so with 2 inputs, 2 outputs fit.
    const std::size_t roomChannels = (blockBytes - bridge_layout::kChannelData) / channelBytes;
    const auto inputs = static_cast<std::size_t>(status.NumInputs);
    if (roomChannels <= inputs)
        return 0;
    const std::size_t room = roomChannels - inputs;
    const auto outputs = static_cast<std::size_t>(status.NumOutputs);
    return static_cast<int>(room < outputs ? room : outputs);
}

} // namespace nd
