// ModShape: the value of one modulation shape at a time and phase, bent by a curve and mapped to
// the range a parameter wants; and what a modulation reads besides its own settings.
// Thread: whoever owns the ModSources (the audio path for the cloud); lock-free, no allocation.
#pragma once

#include "engine/ProgramRandom.h"
#include "granular/ModulationCurves.h"
#include "granular/RandomLine.h"
#include "granular/TDXGranulCloudMode.h"

#include <cstdint>

namespace nd {

// How a shape value g in 0..2 becomes a parameter's modulation.
enum class ModMapping : std::uint8_t {
    Bipolar = 0, // g - 1, in -1..1
    Unipolar = 1, // g / 2, in 0..1
    UnipolarInverted = 2, // 1 - g / 2
    Shape = 3 // g itself
};

// The state a modulation reads or moves besides its set: the performance field's X and Y (0..2),
// the random generator and the random-line table of the thread that evaluates.
struct ModSources {
    ProgramRandom& random;
    RandomLineTable& lines;
    double manual1 = 1.0; // X
    double manual2 = 1.0; // Y
};

// The shape of mode at time t (radians; 2 pi per second), with phase in cycles and speed in Hz,
// bent (CurveBend::FromLogMod of the set's curve) and mapped. slot picks the random line for
// gcmRandomLine. For the manual modes the phase shifts the control value in units of its own
// range (0..2), not in cycles.
double ModShape(TDXGranulCloudMode mode, int slot, ModMapping mapping, const CurveBend& bend,
    double t, double phase, double speed, ModSources& sources) noexcept;

} // namespace nd
