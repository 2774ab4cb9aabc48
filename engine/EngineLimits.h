// The fixed limits of the engine, in one place: every block, ring, table, line and pool whose size
// comes from a setting, a sheet, a message or a peer is held within these before anything is
// allocated, so that no number read from outside can ask for unbounded memory. Values above a
// limit are held at it (a sheet asking for more still loads and plays).
// Thread: any; constants and pure functions only.
#pragma once

#include "engine/PropertyTypes.h"

#include <algorithm>
#include <cstdint>

namespace nd {

// The largest block a device may cycle and a node may be sized for (64 KB per node buffer).
inline constexpr TDXSampleCount kMaxBlockSamples = 16384;

// The longest table of a table node: about 190 s at 44100 Hz, 32 MB per table.
inline constexpr TDXSampleCount kMaxTableSamples = 1 << 23;

// The longest recording ring of a delay-type node, in seconds of the node's rate, and in samples
// whatever the rate (180 s at 192000 Hz, 138 MB): reads beyond the ring wrap inside it.
inline constexpr double kMaxRingSeconds = 180.0;
inline constexpr TDXSampleCount kMaxRingSamples = 180 * 192000;

// The most samples the reverb may add to each of its sixteen lines: about 12 s at 44100 Hz,
// 32 MB in all.
inline constexpr std::int32_t kMaxReverbIncrease = 1 << 19;

// The longest loop a file player holds in memory, in frames of its file.
inline constexpr TDXSampleCount kMaxLoopBufferFrames = 1 << 23;

// The longest frame of the spectrum analyser.
inline constexpr std::int32_t kMaxFftFrameSize = 1 << 20;

// Grains sounding at once in one node; a birth beyond this is dropped and counted.
inline constexpr int kGrainPoolCapacity = 8192;
// Generators of one node; larger zmDXGenerators values are held at this.
inline constexpr int kMaxGenerators = 256;
// Births waiting for the cloud view; when the view falls behind, later births are not shown.
inline constexpr int kBirthQueueCapacity = 2048;

inline TDXSampleCount ClampBlockSamples(std::int64_t count)
{
    return static_cast<TDXSampleCount>(
        std::clamp<std::int64_t>(count, kMinSampleCount, kMaxBlockSamples));
}

inline TDXSampleCount ClampTableSamples(std::int64_t count)
{
    return static_cast<TDXSampleCount>(
        std::clamp<std::int64_t>(count, kMinSampleCount, kMaxTableSamples));
}

// The longest ring at rate: kMaxRingSeconds of it, never more than kMaxRingSamples.
inline TDXSampleCount RingSamplesLimit(TDXSampleRate rate)
{
    const double seconds = kMaxRingSeconds * static_cast<double>(std::max(rate, kMinSampleRate));
    return static_cast<TDXSampleCount>(std::clamp<double>(
        seconds, static_cast<double>(kMinSampleCount), static_cast<double>(kMaxRingSamples)));
}

inline TDXSampleCount ClampRingSamples(std::int64_t count, TDXSampleRate rate)
{
    return static_cast<TDXSampleCount>(
        std::clamp<std::int64_t>(count, kMinSampleCount, RingSamplesLimit(rate)));
}

} // namespace nd
