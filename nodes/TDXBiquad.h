// TDXBiquad: the two-pole, two-zero filter shared by the filter node, the cloud's input high-pass
// and every grain: its record, the coefficient design of its five modes and the per-sample run.
// Thread: any; lock-free, no allocation (Design on whichever thread owns the filter, Run on the
// audio thread).
#pragma once

#include "engine/Numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

namespace nd {

enum class TDXIIRMode : std::uint8_t {
    iirLowpass,
    iirHighpass,
    iirBandpass,
    iirBandstop,
    iirBypass
};

inline constexpr const char* kIIRModeNames[]
    = { "iirLowpass", "iirHighpass", "iirBandpass", "iirBandstop", "iirBypass" };

// Feedback c0, c1 (-a1, -a2 of the normalised form), feed-forward c2, c3, c4 (b0, b1, b2) and the
// two states; the states are the previous intermediate values.
struct TDXBiquad {
    float c0 = 0.0f;
    float c1 = 0.0f;
    float c2 = 1.0f;
    float c3 = 0.0f;
    float c4 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;
};
static_assert(sizeof(TDXBiquad) == 7 * sizeof(float));

namespace biquad {

    // The lowest frequency and quality a design uses; below them the coefficients degenerate.
    inline constexpr double kMinFrequencyHz = 0.0001;
    inline constexpr double kMinQ = 0.0000001;
    // Highest frequency, as a fraction of the rate: just below half the rate, where the low- and
    // high-pass lose their poles' damping.
    inline constexpr double kMaxFrequencyOfRate = 0.499;
    // The band filters' bandwidth angle stays below a quarter turn, where its tangent changes sign
    // and the poles leave the unit circle.
    inline constexpr double kMaxBandAngle = 0.499 * std::numbers::pi;
    // How far inside the unit circle single-precision coefficients keep the poles: more than the
    // rounding of one step of the recursion, so rounding can never make a filter grow.
    inline constexpr double kPoleMargin = 1.0 / (1 << 22);

    inline float ToSingle(double v) noexcept { return static_cast<float>(v); }

    // Keeps the feedback pair inside the stability triangle, |c1| < 1 and |c0| < 1 - c1, for
    // designs that rounding or extreme settings would put on or beyond the unit circle.
    inline float StableC1(float c1) noexcept
    {
        const double limit = 1.0 - kPoleMargin;
        return ToSingle(std::fmax(-limit, std::fmin(limit, static_cast<double>(c1))));
    }
    inline float StableC0(float c0, float c1) noexcept
    {
        const double limit = std::fmax(0.0, (1.0 - static_cast<double>(c1)) - kPoleMargin);
        if (std::fabs(static_cast<double>(c0)) <= limit)
            return c0;
        const float bound = std::nextafter(ToSingle(limit), 0.0f); // never rounded outwards
        return c0 < 0.0f ? -bound : bound;
    }

} // namespace biquad

// Sets c0..c4 for mode at rate (Hz), quality q and frequency (Hz), each coefficient rounded to
// single precision before the next is computed from it; the states are left alone. Frequency and
// quality are held inside the range where the filter is stable, so no value gives inf or NaN.
inline void Design(TDXIIRMode mode, TDXBiquad& f, double rate, double q, double frequency) noexcept
{
    using namespace biquad;
    if (!(rate >= 1.0))
        rate = 1.0;
    if (!(q >= kMinQ))
        q = kMinQ;
    if (!(frequency >= kMinFrequencyHz))
        frequency = kMinFrequencyHz;
    if (!(frequency <= kMaxFrequencyOfRate * rate))
        frequency = kMaxFrequencyOfRate * rate;
    const double omega = 2.0 * std::numbers::pi * frequency / rate;
    const double cosOmega = std::cos(omega);

    switch (mode) {
    case TDXIIRMode::iirLowpass:
    case TDXIIRMode::iirHighpass: {
        const double t = std::sin(omega) / q;
        f.c1 = StableC1(ToSingle((t - 2.0) / (t + 2.0)));
        f.c0 = StableC0(ToSingle(cosOmega * (1.0 - f.c1)), f.c1);
        if (mode == TDXIIRMode::iirLowpass) {
            f.c2 = ToSingle((1.0 - f.c0 - f.c1) / 4.0);
            f.c3 = ToSingle(2.0 * f.c2);
        } else {
            f.c2 = ToSingle((1.0 + f.c0 - f.c1) / 4.0);
            f.c3 = ToSingle(-2.0 * f.c2);
        }
        f.c4 = f.c2;
        break;
    }
    case TDXIIRMode::iirBandpass:
    case TDXIIRMode::iirBandstop: {
        const double u = std::tan(std::fmin(omega / (2.0 * q), kMaxBandAngle));
        f.c1 = StableC1(ToSingle((u - 1.0) / (u + 1.0)));
        if (mode == TDXIIRMode::iirBandpass) {
            f.c0 = StableC0(ToSingle(cosOmega * (1.0 - f.c1)), f.c1);
            f.c2 = ToSingle((1.0 + f.c1) / 2.0);
            f.c4 = -f.c2;
            f.c3 = 0.0f;
        } else {
            f.c2 = ToSingle((1.0 - f.c1) / 2.0);
            f.c4 = f.c2;
            f.c0 = StableC0(ToSingle(cosOmega * 2.0 * f.c2), f.c1);
            f.c3 = -f.c0;
        }
        break;
    }
    default: // iirBypass and any unknown mode: the output is the input
        f.c0 = f.c1 = f.c3 = f.c4 = 0.0f;
        f.c2 = 1.0f;
        break;
    }
}

// One sample. The tiny constant keeps the recursion out of denormal numbers; the result is
// clamped to the 32-bit range and rounded to nearest, ties to even.
inline std::int32_t Run(TDXBiquad& f, std::int32_t x) noexcept
{
    const float w = static_cast<float>(static_cast<double>(f.c0) * f.s1
        + static_cast<double>(f.c1) * f.s2 + static_cast<double>(x) + 1e-24);
    const float y = static_cast<float>(static_cast<double>(f.c2) * w
        + static_cast<double>(f.c3) * f.s1 + static_cast<double>(f.c4) * f.s2);
    f.s2 = f.s1;
    f.s1 = w;
    return RoundToInt(y);
}

// Clears states that are no longer finite numbers and flushes denormal ones, so one bad block
// never poisons the blocks after it.
inline void KeepStateFinite(TDXBiquad& f) noexcept
{
    if (!std::isfinite(f.s1) || !std::isfinite(f.s2)) {
        f.s1 = 0.0f;
        f.s2 = 0.0f;
        return;
    }
    if (std::fabs(f.s1) < FLT_MIN)
        f.s1 = 0.0f;
    if (std::fabs(f.s2) < FLT_MIN)
        f.s2 = 0.0f;
}

// Filters a block (in and out may be the same memory); the states are checked at its end.
inline void RunBlock(
    TDXBiquad& f, std::span<const std::int32_t> in, std::span<std::int32_t> out) noexcept
{
    const std::size_t n = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = Run(f, in[i]);
    KeepStateFinite(f);
}

} // namespace nd
