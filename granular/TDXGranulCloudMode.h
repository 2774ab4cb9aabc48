// TDXGranulCloudMode: the shapes a cloud parameter can be modulated with, their names and the two
// questions the editors ask of a mode.
// Thread: any; lock-free, no allocation.
#pragma once

#include <array>
#include <cstdint>

namespace nd {

// Stored as one byte in sheets. Values past gcmOffUp can come from old or damaged sheets; they
// modulate with the neutral shape value.
enum class TDXGranulCloudMode : std::uint8_t {
    gcmSin,
    gcmTriangle,
    gcmSawDn,
    gcmSawUp,
    gcmRect,
    gcmRandom,
    gcmRandomLine,
    gcmManualUp1,
    gcmManualDn1,
    gcmManualUp2,
    gcmManualDn2,
    gcmOffDn,
    gcmOff,
    gcmOffUp
};

inline constexpr std::array<const char*, 14> kGranulCloudModeNames = { "gcmSin", "gcmTriangle",
    "gcmSawDn", "gcmSawUp", "gcmRect", "gcmRandom", "gcmRandomLine", "gcmManualUp1", "gcmManualDn1",
    "gcmManualUp2", "gcmManualDn2", "gcmOffDn", "gcmOff", "gcmOffUp" };

// The modes that follow the performance field's X or Y.
constexpr bool IsManualMode(TDXGranulCloudMode mode) noexcept
{
    return mode >= TDXGranulCloudMode::gcmManualUp1 && mode <= TDXGranulCloudMode::gcmManualDn2;
}

// Whether the mode runs at a speed: not for the random value, the manual and the off modes.
constexpr bool IsPeriodicMode(TDXGranulCloudMode mode) noexcept
{
    return mode != TDXGranulCloudMode::gcmRandom
        && !(mode >= TDXGranulCloudMode::gcmManualUp1 && mode <= TDXGranulCloudMode::gcmOffUp);
}

// Whether evaluating the mode draws from the random generator or moves a random line, so it must
// be evaluated even where its result is multiplied by 0: skipping it would shift the sequence.
constexpr bool ModeHasState(TDXGranulCloudMode mode) noexcept
{
    return mode == TDXGranulCloudMode::gcmRandom || mode == TDXGranulCloudMode::gcmRandomLine;
}

} // namespace nd
