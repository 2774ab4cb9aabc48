// The sixteen window shapes of the window tables (grains, delays, spectra) and the function that
// computes one into a table of any length.
// Thread: any; FillWindow is lock-free and allocates nothing (it runs where a table is built,
// which is never the audio thread).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nd {

enum class TDXWindowingtype : std::uint8_t {
    grwSharpRect,
    grwSoftRect32,
    grwSoftRect16,
    grwSoftRect8,
    grwSoftRect4,
    grwTriangle,
    grwHanning,
    grwHamming,
    grwBlackman,
    grwBlackmanHarris,
    grwSin,
    grwHanning2,
    grwHanning3,
    grwPhase,
    grwPhase2,
    grwPhase3,
};

inline constexpr int kWindowTypeCount = 16;

// The names of the shapes in their order, as sheets and property paths show them.
inline constexpr std::array<std::string_view, kWindowTypeCount> kWindowTypeNames {
    "grwSharpRect",
    "grwSoftRect32",
    "grwSoftRect16",
    "grwSoftRect8",
    "grwSoftRect4",
    "grwTriangle",
    "grwHanning",
    "grwHamming",
    "grwBlackman",
    "grwBlackmanHarris",
    "grwSin",
    "grwHanning2",
    "grwHanning3",
    "grwPhase",
    "grwPhase2",
    "grwPhase3",
};

inline bool IsValidWindowType(TDXWindowingtype type)
{
    return static_cast<int>(type) < kWindowTypeCount;
}

// Fills table with the shape, peaking at peakLevel (the node's 0 dB level); every entry is rounded
// to the nearest integer, ties to even. Returns whether the shape swings negative (the phase
// family). Tables shorter than 2 entries, and an invalid type, hold peakLevel everywhere.
bool FillWindow(
    TDXWindowingtype type, std::span<std::int32_t> table, std::int32_t peakLevel) noexcept;

} // namespace nd
