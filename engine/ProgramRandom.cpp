/*
 * Implements a 64-bit shift-register generator with one function-local instance per thread.
 * RandomRaw advances the state and returns its low 32 bits, and the float and integer variants
 * scale that value into the asked range. A zero state stands for the fixed start state, so a new
 * generator and one after Restart begin the same sequence.
 */
#include "engine/ProgramRandom.h"

#include "engine/Numbers.h"

#include <algorithm>

namespace nd {

namespace {
    constexpr std::uint64_t kStartState = (std::uint64_t { 0xF4498456u } << 32) | 0x09823238u;
    constexpr double kRawSpan = 4294967294.0;
    constexpr double kRawOffset = 2147483647.0;
} // namespace

std::int32_t ProgramRandom::RandomRaw() noexcept
{
    if (state_ == 0)
        state_ = kStartState;
    const std::uint64_t feedback = ((state_ >> 63) ^ (state_ >> 62)) & 1u;
    // The XOR of the top two bits enters bit 0, and the shift then moves it to bit 1, which is why
    // the returned low 32 bits always end in 0.
    state_ = (state_ | feedback) << 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state_));
}

// Adding 2^31-1 maps raw values -2^31..2^31-2 to -1..4294967293, and dividing by 4294967294 gives
// a unit value from just under 0 to just under 1.
double ProgramRandom::RandomFloat(double x) noexcept
{
    // The raw value -2^31 would land a hair below 0; the range promised is 0..x.
    const double unit = std::max(0.0, (RandomRaw() + kRawOffset) / kRawSpan);
    return unit * x;
}

std::int32_t ProgramRandom::RandomInt(std::int32_t n) noexcept
{
    const double scaled = (RandomRaw() + kRawOffset) * (static_cast<double>(n) - 1.0) / kRawSpan;
    // With n 10, the largest raw value scales to just under 9 and rounds to 9; max holds the
    // smallest raw value's slightly negative result at 0.
    return std::max(0, RoundToInt(scaled));
}

ProgramRandom& AudioRandom() noexcept
{
    static ProgramRandom generator;
    return generator;
}

ProgramRandom& GuiRandom() noexcept
{
    static ProgramRandom generator;
    return generator;
}

} // namespace nd
