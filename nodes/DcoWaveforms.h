// The oscillator's waveforms: the six generated shapes, the phase warp that bends them, and the
// function that computes one cycle into a table.
// Thread: GUI; lock-free, no allocation (tables are built off the audio thread).
#pragma once

#include "engine/ProgramRandom.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nd {

using TDXFrequency = double; // Hz

enum class TDXDCOMode : std::uint8_t { dcoSin, dcoCos, dcoSaw, dcoTriangle, dcoRect, dcoRandom };

inline constexpr int kDcoModeCount = 6;

// The names of the shapes in their order, as sheets and property paths show them.
inline constexpr std::array<std::string_view, kDcoModeCount> kDcoModeNames {
    "dcoSin",
    "dcoCos",
    "dcoSaw",
    "dcoTriangle",
    "dcoRect",
    "dcoRandom",
};

inline bool IsValidDcoMode(TDXDCOMode mode) { return static_cast<int>(mode) < kDcoModeCount; }

// The phase warp setting, 1 .. 99; 50 leaves the waveform as it is.
using TDXPhase = std::uint8_t;
inline constexpr TDXPhase kMinPhase = 1;
inline constexpr TDXPhase kMaxPhase = 99;
inline constexpr TDXPhase kNeutralPhase = 50;

// The position within the cycle (0 .. 1) that table entry i of length entries plays. Below 50 the
// early part of the cycle is squeezed into the start of the table, above 50 the late part into
// its end.
double PhaseWarp(int i, int length, int phase) noexcept;

// Fills table with one cycle of mode, warped by phase, peaking at peakLevel (the node's 0 dB
// level), every entry rounded to nearest, ties to even. dcoRandom draws each entry from random.
// Returns whether any entry is negative.
bool FillDcoWaveform(TDXDCOMode mode, int phase, std::span<std::int32_t> table,
    std::int32_t peakLevel, ProgramRandom& random) noexcept;

} // namespace nd
