#include "granular/RandomLine.h"

#include "granular/ModulationCurves.h"

#include <cmath>
#include <numbers>

namespace nd {

double RandomLineTable::Read(int slot, double phi, double u, ProgramRandom& random) noexcept
{
    if (slot < 0 || slot >= kSlots)
        return 0.0;
    constexpr double kCycle = 2.0 * std::numbers::pi;
    Line& line = lines_[static_cast<std::size_t>(slot)];
    std::array<double, 4>& b = line.breakpoints;
    // Cycle numbers compared as whole doubles: the same as 64-bit integers for every reachable
    // time, and no overflow for any value. One shift even when several cycles passed.
    if (std::trunc(u / kCycle) > std::trunc(line.lastU / kCycle)) {
        b[0] = b[1];
        b[1] = b[2];
        b[2] = b[3];
        b[3] = random.RandomFloat(1.0) * 2.0 - 1.0;
    }
    const double inCycle = FMod(kCycle, u);
    std::size_t segment = 1;
    if (inCycle + phi < 0.0)
        segment = 0;
    else if (inCycle + phi > kCycle)
        segment = 2;
    const double w = FMod(kCycle, u + phi);
    line.lastU = u;
    return b[segment] + (b[segment + 1] - b[segment]) * w / kCycle;
}

} // namespace nd
