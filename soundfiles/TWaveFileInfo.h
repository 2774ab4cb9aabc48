// The record of an open wave file: its stream, where its sample data lies, its frame count, the
// last error and its format.
// Thread: any one thread at a time (never the audio thread); may allocate.
#pragma once

#include "engine/Stream.h"

#include <cstdint>
#include <memory>

namespace nd {

// The 18 bytes of a wave file's format chunk, decoded. Read from an extensible chunk, FormatTag
// holds the plain tag its sub-format stands for.
struct TWaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SampleRate = 0; // frames per second
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0; // bytes per frame
    std::uint16_t BitsPerSample = 0;
    std::uint16_t ExtraSize = 0;
};

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatAdpcm = 2;
inline constexpr std::uint16_t kWaveFormatIeeeFloat = 3;
// The tag of a format chunk that names its sample format in a GUID after the plain fields.
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;

struct TWaveFileInfo {
    std::unique_ptr<nd::Stream> Stream; // the open file; null when closed
    std::int32_t DataOffset = 0; // file offset of the first sample byte
    std::int32_t DataSize = 0; // byte length of the "data" chunk
    // Frames in the file. A writer sets it to 0 before creating and adds the frames it writes.
    std::int32_t FrameCount = 0;
    std::uint32_t ErrorCode = 0; // last failure (WaveErrors.h); 0 = none
    TWaveFormat Format;
    // Samples are 32-bit IEEE float (format tag 3) rather than integer PCM: set by the float
    // writer, and by a reader that accepts float files.
    bool IeeeFloat = false;
};

} // namespace nd
