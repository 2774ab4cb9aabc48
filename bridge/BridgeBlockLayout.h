// The byte layout of a bridge instance's shared block: the plug-in's status, the main
// program's status and the channel blocks behind them. Fields are little-endian and unaligned,
// so they are read and written with memcpy (the two flags both sides touch, through
// std::atomic_ref on their byte).
// Thread: any; lock-free, no allocation.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace nd {

static_assert(std::endian::native == std::endian::little, "the block is little-endian");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// Codes of `Command`.
enum class BridgeCommandCode : std::uint8_t {
    None = 0,
    Process = 1,
    Suspend = 2,
    Close = 3,
    Midi = 4,
};

// Written only by the plug-in, always as one unit.
struct PlugStatus {
    std::uint8_t Command = 0;
    std::uint32_t MidiData = 0;
    std::int32_t PlugMarker = 0;
    std::int32_t Instance = 0;
    float SampleRate = 0;
    std::int32_t BlockSize = 0;
    std::int32_t SampleFrames = 0;
    std::int32_t NumInputs = 0;
    std::int32_t NumOutputs = 0;
};

struct AppStatus {
    std::uint8_t Connected = 0;
    std::uint32_t MidiToHost = 0;
    std::uint8_t MidiToHostPending = 0;
};

namespace bridge_layout {
    inline constexpr std::size_t kPlugStatusBytes = 36;
    inline constexpr std::size_t kAppStatusBytes = 6;
    inline constexpr std::size_t kCommand = 0;
    inline constexpr std::size_t kMidiData = 1;
    inline constexpr std::size_t kPlugMarker = 8;
    inline constexpr std::size_t kInstance = 12;
    inline constexpr std::size_t kSampleRate = 16;
    inline constexpr std::size_t kBlockSize = 20;
    inline constexpr std::size_t kSampleFrames = 24;
    inline constexpr std::size_t kNumInputs = 28;
    inline constexpr std::size_t kNumOutputs = 32;
    inline constexpr std::size_t kConnected = 36;
    inline constexpr std::size_t kMidiToHost = 37;
    inline constexpr std::size_t kMidiToHostPending = 41;
    inline constexpr std::size_t kChannelData = 42;

    template <class T> void Put(std::byte* at, T value) noexcept
    {
        std::memcpy(at, &value, sizeof value);
    }
    template <class T> T Get(const std::byte* at) noexcept
    {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
} // namespace bridge_layout

// The plug-in's capacity in frames before the host announces its block size.
inline constexpr int kBridgeInitialCapacityFrames = 1024;

// Where channel block k starts when a block holds frames frames per channel.
constexpr std::size_t BridgeChannelOffset(std::size_t k, std::size_t frames) noexcept
{
    return bridge_layout::kChannelData + k * frames * sizeof(float);
}

// The bytes a block needs for channels channel blocks of capacityFrames frames.
constexpr std::size_t BridgeBlockBytes(std::size_t channels, std::size_t capacityFrames) noexcept
{
    return BridgeChannelOffset(channels, capacityFrames);
}

// A short MIDI message: status in bits 0-7, first data byte in bits 8-15, second in 16-23.
constexpr std::uint32_t PackMidiShortEvent(
    std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept
{
    return std::uint32_t { status } | (std::uint32_t { data1 } << 8)
        | (std::uint32_t { data2 } << 16);
}

// Writes the whole plug status into one block of 36 bytes (the block's start).
inline void WritePlugStatus(std::byte* block, const PlugStatus& status) noexcept
{
    using namespace bridge_layout;
    std::byte bytes[kPlugStatusBytes] {};
    Put(bytes + kCommand, status.Command);
    Put(bytes + kMidiData, status.MidiData);
    Put(bytes + kPlugMarker, status.PlugMarker);
    Put(bytes + kInstance, status.Instance);
    Put(bytes + kSampleRate, status.SampleRate);
    Put(bytes + kBlockSize, status.BlockSize);
    Put(bytes + kSampleFrames, status.SampleFrames);
    Put(bytes + kNumInputs, status.NumInputs);
    Put(bytes + kNumOutputs, status.NumOutputs);
    std::memcpy(block, bytes, sizeof bytes);
}

// Copies the plug status out in one go, so every check afterwards sees the same values.
inline PlugStatus ReadPlugStatus(const std::byte* block) noexcept
{
    using namespace bridge_layout;
    std::byte bytes[kPlugStatusBytes];
    std::memcpy(bytes, block, sizeof bytes);
    PlugStatus status;
    status.Command = Get<std::uint8_t>(bytes + kCommand);
    status.MidiData = Get<std::uint32_t>(bytes + kMidiData);
    status.PlugMarker = Get<std::int32_t>(bytes + kPlugMarker);
    status.Instance = Get<std::int32_t>(bytes + kInstance);
    status.SampleRate = Get<float>(bytes + kSampleRate);
    status.BlockSize = Get<std::int32_t>(bytes + kBlockSize);
    status.SampleFrames = Get<std::int32_t>(bytes + kSampleFrames);
    status.NumInputs = Get<std::int32_t>(bytes + kNumInputs);
    status.NumOutputs = Get<std::int32_t>(bytes + kNumOutputs);
    return status;
}

// The two bytes of the main program's status that change while both sides run.
inline std::atomic_ref<std::uint8_t> BridgeConnectedFlag(std::byte* block) noexcept
{
    return std::atomic_ref<std::uint8_t>(
        *reinterpret_cast<std::uint8_t*>(block + bridge_layout::kConnected));
}
inline std::atomic_ref<std::uint8_t> BridgeMidiToHostPendingFlag(std::byte* block) noexcept
{
    return std::atomic_ref<std::uint8_t>(
        *reinterpret_cast<std::uint8_t*>(block + bridge_layout::kMidiToHostPending));
}

// A snapshot of the main program's status (the flags read atomically).
inline AppStatus ReadAppStatus(std::byte* block) noexcept
{
    AppStatus status;
    status.Connected = BridgeConnectedFlag(block).load(std::memory_order_acquire);
    status.MidiToHostPending = BridgeMidiToHostPendingFlag(block).load(std::memory_order_acquire);
    status.MidiToHost = bridge_layout::Get<std::uint32_t>(block + bridge_layout::kMidiToHost);
    return status;
}

} // namespace nd
