/*
 * Turns a modulation mode into one value. ShapeValue evaluates a waveform, a random source or a
 * manual control at the angle t * speed + 2π * phase; the periodic and manual shapes come out in 0
 * .. 2. ModShape then bends that value when the bend's c is nonzero, and finally maps it to
 * bipolar, unipolar or inverted unipolar, or returns it as it is. The random modes draw from the
 * ModSources passed in, so the order of calls changes what they return.
 */
#include "granular/ModShape.h"

#include <cmath>
#include <numbers>

namespace nd {

namespace {

    constexpr double kPi = std::numbers::pi;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;

    double Triangle(double theta) noexcept
    {
        // The triangle rises from 0 to 1 over the first quarter turn, falls to -1 at three
        // quarters and climbs back to 0; for example, a = π gives 0.
        const double a = FMod(kTwoPi, theta);
        if (a <= kPi / 2.0)
            return a * 2.0 / kPi;
        if (a <= 3.0 * kPi / 2.0)
            return 1.0 - (a - kPi / 2.0) * 2.0 / kPi;
        return (a - 3.0 * kPi / 2.0) * 2.0 / kPi - 1.0;
    }

    double Saw(double theta) noexcept { return FMod(kTwoPi, theta) / kPi - 1.0; }

    double Square(double theta) noexcept { return FMod(kTwoPi, theta) <= kPi ? -1.0 : 1.0; }

    // A control at its top stays at the top instead of wrapping to 0.
    double Manual(double value, double phase) noexcept
    {
        const double shifted = value - phase;
        // A value of 2 with phase 0 stays at 2; any other shifted value wraps into the period of
        // 2.
        return shifted == 2.0 ? 2.0 : FMod(2.0, shifted);
    }

    double ShapeValue(TDXGranulCloudMode mode, int slot, double t, double phase, double speed,
        ModSources& sources) noexcept
    {
        using enum TDXGranulCloudMode;
        // Phase counts in turns, so a phase of 0.25 moves every periodic shape a quarter cycle.
        const double theta = t * speed + kTwoPi * phase;
        switch (mode) {
        case gcmSin:
            return std::sin(theta) + 1.0;
        case gcmTriangle:
            return Triangle(theta) + 1.0;
        case gcmSawDn:
            return Saw(theta) + 1.0;
        case gcmSawUp:
            // The rising saw mirrors the falling one around 1.
            return 1.0 - Saw(theta);
        case gcmRect:
            return Square(theta) + 1.0;
        case gcmRandom:
            return sources.random.RandomFloat(1.0) * 2.0 - 1.0 + 1.0;
        case gcmRandomLine:
            // Slot selects which random line is read, so each slot follows its own line.
            return sources.lines.Read(slot, kTwoPi * phase, t * speed, sources.random) + 1.0;
        case gcmManualUp1:
            return Manual(sources.manual1, phase);
        case gcmManualDn1:
            return Manual(2.0 - sources.manual1, phase);
        case gcmManualUp2:
            return Manual(sources.manual2, phase);
        case gcmManualDn2:
            return Manual(2.0 - sources.manual2, phase);
        case gcmOffDn:
            return Manual(0.0, phase);
        case gcmOff:
        case gcmOffUp:
            return Manual(1.0, phase);
        }
        return 1.0; // a mode from a damaged or newer sheet: the neutral value
    }

} // namespace

double ModShape(TDXGranulCloudMode mode, int slot, ModMapping mapping, const CurveBend& bend,
    double t, double phase, double speed, ModSources& sources) noexcept
{
    double g = ShapeValue(mode, slot, t, phase, speed, sources);
    // Bend works on the range 0 .. 1, so g is halved before it and doubled after it.
    if (bend.c != 0.0)
        g = 2.0 * bend.Apply(g / 2.0);
    switch (mapping) {
    case ModMapping::Bipolar:
        return g - 1.0;
    case ModMapping::Unipolar:
        return g / 2.0;
    case ModMapping::UnipolarInverted:
        return 1.0 - g / 2.0;
    case ModMapping::Shape:
        break;
    }
    return g;
}

} // namespace nd
