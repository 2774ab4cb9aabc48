// The curve helpers of the cloud's modulations: a modulo that stays in 0..period for negative
// values, and the exponential/logarithmic bend the editors also plot.
// Thread: any; lock-free, no allocation.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace nd {

// v reduced into 0..period. Exact negative multiples give period itself, not 0; callers rely on
// that end (a manual control at its top stays at the top). Truncation is done in doubles, so huge
// or odd values never overflow an integer.
inline double FMod(double period, double v) noexcept
{
    const double whole = std::trunc(v / period);
    if (v >= 0.0)
        return v - period * whole;
    return v + period * (1.0 - whole);
}

// The bend of a shape by a curve c: b in 0..1 becomes (10^(c*b) - 1) / (10^c - 1). The ends stay
// at 0 and 1; positive c bends toward exponential, negative toward logarithmic. The denominator
// depends on c alone, so a bend is prepared once per curve value and applied per evaluation.
// expm1 keeps tiny curves (a glide starting from 0) accurate, and c is held where 10^c still fits
// a double, beyond which the bend is a step anyway.
struct CurveBend {
    double c = 0.0;
    double denominator = 1.0;

    static CurveBend FromCurve(double c) noexcept
    {
        // Subnormal curves count as flat: with denormals flushed they would divide by zero.
        if (!(std::abs(c) >= std::numeric_limits<double>::min()))
            return {};
        constexpr double kLargestCurve = 300.0;
        c = std::clamp(c, -kLargestCurve, kLargestCurve);
        return { c, std::expm1(c * std::numbers::ln10) };
    }
    // The bend of a set's LogMod value (its glided copy): c = LogMod / 20.
    static CurveBend FromLogMod(double logMod) noexcept { return FromCurve(logMod / 20.0); }

    double Apply(double b) const noexcept
    {
        if (c == 0.0)
            return b;
        return std::expm1(c * b * std::numbers::ln10) / denominator;
    }
};

inline double LogCurve(double c, double b) noexcept { return CurveBend::FromCurve(c).Apply(b); }

} // namespace nd
