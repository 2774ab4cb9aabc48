/*
 * Computes oscillator tables. FillDcoWaveform maps each entry index through PhaseWarp to a cycle
 * position, evaluates the shape there with CycleValue and rounds it to an integer. dcoRandom skips
 * the warp and draws each entry from ProgramRandom instead.
 */
#include "nodes/DcoWaveforms.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nd {
namespace {

    // One value of the unwarped cycle at position x (0 .. 1), full scale d.
    double CycleValue(TDXDCOMode mode, double x, double d) noexcept
    {
        constexpr double twoPi = 2.0 * std::numbers::pi;
        switch (mode) {
        case TDXDCOMode::dcoSin:
            return std::sin(twoPi * x) * d;
        case TDXDCOMode::dcoCos:
            return std::cos(twoPi * x) * d;
        case TDXDCOMode::dcoSaw:
            // The saw rises from 0 to d over the first half, then jumps to -d and rises toward 0:
            // x 0.25 gives d/2, and x 0.5 gives -d.
            return x < 0.5 ? 2.0 * d * x : 2.0 * d * (x - 0.5) - d;
        case TDXDCOMode::dcoTriangle:
            if (x < 0.25)
                return 4.0 * d * x;
            if (x < 0.75)
                return d - 4.0 * d * (x - 0.25);
            return 4.0 * d * (x - 0.75) - d;
        case TDXDCOMode::dcoRect:
            return x >= 0.5 ? d : -d;
        case TDXDCOMode::dcoRandom:
            break;
        }
        return 0.0;
    }

    // An integer in -d .. d, every value equally likely.
    std::int32_t RandomEntry(ProgramRandom& random, std::int32_t d) noexcept
    {
        // span counts the integers from -d to d inclusive; d 100 gives 201.
        const std::int64_t span = 2 * std::int64_t { d } + 1;
        if (span <= 2147483647)
            return random.RandomInt(static_cast<std::int32_t>(span)) - d;
        // A 0 dB level beyond 30 bits: the integer draw cannot hold the range.
        return RoundToInt(random.RandomFloat(2.0 * d) - d);
    }

} // namespace

double PhaseWarp(int i, int length, int phase) noexcept
{
    const double l = length;
    // With length 4 and phase 25, entry 2 plays 0.5^0.5 ≈ 0.707; with phase 75 it plays 1 −
    // 0.5^0.5 ≈ 0.293. Entry 0 plays position 0 in every case.
    if (phase < kNeutralPhase)
        return std::pow(i / l, phase / 50.0);
    if (phase > kNeutralPhase)
        return 1.0 - std::pow((l - i) / l, (100.0 - phase) / 50.0);
    return i / l;
}

bool FillDcoWaveform(TDXDCOMode mode, int phase, std::span<std::int32_t> table,
    std::int32_t peakLevel, ProgramRandom& random) noexcept
{
    // Out-of-range phases are clamped, so 0 acts as 1 and 120 acts as 99, which keeps both
    // PhaseWarp exponents positive.
    phase = std::clamp<int>(phase, kMinPhase, kMaxPhase);
    const int length = static_cast<int>(table.size());
    bool negative = false;
    for (int i = 0; i < length; ++i) {
        const std::int32_t v = mode == TDXDCOMode::dcoRandom
            ? RandomEntry(random, peakLevel)
            : RoundToInt(CycleValue(mode, PhaseWarp(i, length, phase), peakLevel));
        table[static_cast<std::size_t>(i)] = v;
        negative = negative || v < 0;
    }
    return negative;
}

} // namespace nd
