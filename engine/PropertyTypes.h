// The value types of the engine's published properties and the dB range table.
// Thread: any; no allocation.
#pragma once

#include <algorithm>
#include <cstdint>

namespace nd {

// Block size in samples, 16 .. 2147483647.
using TDXSampleCount = std::int32_t;
inline constexpr TDXSampleCount kMinSampleCount = 16;
inline constexpr TDXSampleCount kMaxSampleCount = 2147483647;

// Samples per second, 1 .. 2147483647.
using TDXSampleRate = std::int32_t;
inline constexpr TDXSampleRate kMinSampleRate = 1;
inline constexpr TDXSampleRate kMaxSampleRate = 2147483647;

using TDXTime = double; // seconds
using TDXdb = double;
using TDXSample32 = std::int32_t;

// A channel or input number, 0 .. 1024.
using TDXChannel = std::uint16_t;
inline constexpr int kMaxChannel = 1024;

inline TDXSampleCount ClampSampleCount(std::int64_t count)
{
    return static_cast<TDXSampleCount>(
        std::clamp<std::int64_t>(count, kMinSampleCount, kMaxSampleCount));
}
inline TDXSampleRate ClampSampleRate(std::int64_t rate)
{
    return static_cast<TDXSampleRate>(
        std::clamp<std::int64_t>(rate, kMinSampleRate, kMaxSampleRate));
}
inline TDXChannel ClampChannel(std::int64_t channel)
{
    return static_cast<TDXChannel>(std::clamp<std::int64_t>(channel, 0, kMaxChannel));
}

enum class TDXdbRange : std::uint8_t { dBr48dB, dBr60dB, dBr72dB, dBr90dB };

enum class TDXBitsPerSample : std::uint8_t { bps8, bps16, bps24, bps32 };

struct DbRangeInfo {
    TDXSample32 db0Level; // the sample value of 0 dB on this scale
    double floorDb; // a level at or below this many dB is silence
};

inline constexpr DbRangeInfo kDbRangeTable[] = {
    { 255, -48.0 }, { 1023, -60.0 }, { 4095, -72.0 },
    { 32767, -92.0 }, // -92, not -90: the volume node's floor for the 16-bit scale
};

inline bool IsValidDbRange(TDXdbRange range)
{
    return static_cast<unsigned>(range) <= static_cast<unsigned>(TDXdbRange::dBr90dB);
}

// The table row of a valid range.
inline const DbRangeInfo& DbRangeRow(TDXdbRange range)
{
    return kDbRangeTable[static_cast<unsigned>(range)];
}

} // namespace nd
