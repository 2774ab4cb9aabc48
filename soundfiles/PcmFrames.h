// Reading interleaved PCM frames of 8, 16, 24 or 32 bits as graph samples (the 16-bit scale) and
// adding one file channel to a block, unscaled or with a gain per frame (1024 = unity).
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace nd {

enum class PcmSampleKind : std::uint8_t { Unsigned8, Signed16, Signed24, Signed32 };

// 8, 24 and 32 bits have their own kind; every other depth is read as 16 bits.
constexpr PcmSampleKind PcmKindForBits(int bitsPerSample) noexcept
{
    switch (bitsPerSample) {
    case 8:
        return PcmSampleKind::Unsigned8;
    case 24:
        return PcmSampleKind::Signed24;
    case 32:
        return PcmSampleKind::Signed32;
    default:
        return PcmSampleKind::Signed16;
    }
}

constexpr int PcmBytesPerSample(PcmSampleKind kind) noexcept { return static_cast<int>(kind) + 1; }

// The byte value of silence: 8-bit samples are unsigned around 128.
constexpr std::uint8_t PcmSilenceByte(PcmSampleKind kind) noexcept
{
    return kind == PcmSampleKind::Unsigned8 ? 128 : 0;
}

// One little-endian sample on the 16-bit scale: 8 bits are moved up, 24 and 32 bits keep their
// two upper bytes (an arithmetic shift), so full scale is the same for every depth.
inline std::int32_t PcmSampleTo16(const std::uint8_t* p, PcmSampleKind kind) noexcept
{
    switch (kind) {
    case PcmSampleKind::Unsigned8:
        return (static_cast<std::int32_t>(p[0]) - 128) * 256;
    case PcmSampleKind::Signed16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case PcmSampleKind::Signed24:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[1] | (p[2] << 8)));
    case PcmSampleKind::Signed32:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2] | (p[3] << 8)));
    }
    return 0;
}

struct PcmFrameLayout {
    PcmSampleKind kind = PcmSampleKind::Signed16;
    int blockAlign = 2; // bytes per frame
};

// Adds file channel `channel` of out.size() frames to out. With gains (one per frame, 1024 =
// unity) each sample is scaled by the fixed-point rule first; without, it is added as it is.
inline void AddPcmChannel(const std::uint8_t* frames, const PcmFrameLayout& layout, int channel,
    std::span<std::int32_t> out, const std::int32_t* gains) noexcept
{
    const std::uint8_t* p = frames + channel * PcmBytesPerSample(layout.kind);
    if (gains) {
        for (std::size_t i = 0; i < out.size(); ++i, p += layout.blockAlign)
            out[i] += ApplyGain(PcmSampleTo16(p, layout.kind), gains[i], 10);
    } else {
        for (std::size_t i = 0; i < out.size(); ++i, p += layout.blockAlign)
            out[i] += PcmSampleTo16(p, layout.kind);
    }
}

// Fills frames with silence.
inline void FillPcmSilence(std::span<std::uint8_t> bytes, PcmSampleKind kind) noexcept
{
    std::memset(bytes.data(), PcmSilenceByte(kind), bytes.size());
}

} // namespace nd
