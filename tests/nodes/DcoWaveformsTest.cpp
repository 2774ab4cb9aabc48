// The oscillator's waveforms: each shape's landmarks at the neutral phase warp, what the warp
// does to the cycle, and a noise table that is the same after every start.
#include "nodes/DcoWaveforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nd::test {
namespace {

    constexpr std::int32_t kD = 32767;

    std::vector<std::int32_t> Build(TDXDCOMode mode, int phase = 50, int length = 100)
    {
        std::vector<std::int32_t> table(static_cast<std::size_t>(length));
        ProgramRandom random;
        FillDcoWaveform(mode, phase, table, kD, random);
        return table;
    }

    struct Landmark {
        TDXDCOMode mode;
        int index; // in a 100-entry table
        std::int32_t value;
    };

    TEST(DcoWaveforms, eachShapeHasItsLandmarksAtTheNeutralWarp)
    {
        const Landmark cases[] = {
            { TDXDCOMode::dcoSin, 0, 0 },
            { TDXDCOMode::dcoSin, 25, kD },
            { TDXDCOMode::dcoSin, 75, -kD },
            { TDXDCOMode::dcoCos, 0, kD },
            { TDXDCOMode::dcoCos, 50, -kD },
            { TDXDCOMode::dcoSaw, 0, 0 },
            { TDXDCOMode::dcoSaw, 49, 32112 }, // 2D * 0.49, rising toward D
            { TDXDCOMode::dcoSaw, 50, -kD }, // the jump in the middle of the cycle
            { TDXDCOMode::dcoSaw, 99, -655 }, // 2D * 0.49 - D, back toward 0
            { TDXDCOMode::dcoTriangle, 0, 0 },
            { TDXDCOMode::dcoTriangle, 25, kD },
            { TDXDCOMode::dcoTriangle, 50, 0 },
            { TDXDCOMode::dcoTriangle, 75, -kD },
            { TDXDCOMode::dcoRect, 49, -kD },
            { TDXDCOMode::dcoRect, 50, kD },
        };
        for (const Landmark& c : cases)
            EXPECT_EQ(Build(c.mode)[static_cast<std::size_t>(c.index)], c.value)
                << kDcoModeNames[static_cast<std::size_t>(c.mode)] << " entry " << c.index;
    }

    TEST(DcoWaveforms, entriesAreRoundedToNearestWithTiesToEven)
    {
        // Saw entry 1 of 4 entries at D = 5: 2 * 5 * 0.25 = 2.5, which rounds to 2.
        std::vector<std::int32_t> table(4);
        ProgramRandom random;
        FillDcoWaveform(TDXDCOMode::dcoSaw, 50, table, 5, random);
        EXPECT_EQ(table[1], 2);
    }

    TEST(DcoWaveforms, warpBelowFiftySqueezesTheFirstHalfCycleIntoTheStartOfTheTable)
    {
        // Phase 25: x is the square root of the table position, so the sine's first half ends at
        // a quarter of the table.
        const auto warped = Build(TDXDCOMode::dcoSin, 25);
        EXPECT_EQ(warped[25], 0);
        EXPECT_TRUE(
            std::all_of(warped.begin() + 1, warped.begin() + 25, [](auto v) { return v > 0; }));
        EXPECT_TRUE(std::all_of(warped.begin() + 26, warped.end(), [](auto v) { return v <= 0; }));
        EXPECT_DOUBLE_EQ(PhaseWarp(25, 100, 25), 0.5);
    }

    TEST(DcoWaveforms, warpAboveFiftySqueezesTheLateCycleIntoTheEndOfTheTable)
    {
        // Phase 75: x = 1 - sqrt((L - i) / L), the mirror image of phase 25.
        EXPECT_DOUBLE_EQ(PhaseWarp(75, 100, 75), 0.5);
        const auto warped = Build(TDXDCOMode::dcoSin, 75);
        EXPECT_EQ(warped[75], 0);
        EXPECT_TRUE(
            std::all_of(warped.begin() + 1, warped.begin() + 75, [](auto v) { return v > 0; }));
        EXPECT_EQ(Build(TDXDCOMode::dcoSin, 50), Build(TDXDCOMode::dcoSin, 50));
        EXPECT_DOUBLE_EQ(PhaseWarp(37, 100, 50), 0.37);
    }

    TEST(DcoWaveforms, noiseTableIsTheSameAfterEveryStartAndStaysWithinFullScale)
    {
        std::vector<std::int32_t> first(1000), second(1000);
        ProgramRandom a, b;
        EXPECT_TRUE(FillDcoWaveform(TDXDCOMode::dcoRandom, 50, first, kD, a));
        FillDcoWaveform(TDXDCOMode::dcoRandom, 50, second, kD, b);
        EXPECT_EQ(first, second);
        EXPECT_TRUE(
            std::all_of(first.begin(), first.end(), [](auto v) { return v >= -kD && v <= kD; }));
        const auto [lo, hi] = std::minmax_element(first.begin(), first.end());
        EXPECT_LT(*lo, -kD / 2) << "noise spreads over the range";
        EXPECT_GT(*hi, kD / 2);

        std::vector<std::int32_t> huge(64);
        ProgramRandom c;
        FillDcoWaveform(TDXDCOMode::dcoRandom, 50, huge, 2147483647, c);
        EXPECT_TRUE(std::any_of(huge.begin(), huge.end(), [](auto v) { return v < 0; }))
            << "a 0 dB level beyond 30 bits still gives noise around zero";
    }

    TEST(DcoWaveforms, aWarpOutsideOneToNinetyNineIsTakenAtTheNearestEnd)
    {
        std::vector<std::int32_t> zero(100), one(100);
        ProgramRandom random;
        FillDcoWaveform(TDXDCOMode::dcoSin, 0, zero, kD, random);
        FillDcoWaveform(TDXDCOMode::dcoSin, 1, one, kD, random);
        EXPECT_EQ(zero, one);
    }

} // namespace
} // namespace nd::test
