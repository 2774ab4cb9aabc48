// RandomLineTable: piecewise-linear random curves, one per modulation slot, with one new random
// breakpoint per cycle. A table belongs to whoever evaluates the modulations (the cloud's audio
// path owns one), so no state is shared between threads.
// Thread: the owner's (audio for the cloud's table); lock-free, no allocation.
#pragma once

#include "engine/ProgramRandom.h"

#include <array>

namespace nd {

class RandomLineTable {
public:
    // Room for every slot the cloud uses (its parameters take slots 1 .. 18) with some to spare;
    // the table never grows.
    static constexpr int kSlots = 32;

    // The curve of slot at u (radians of the curve's own cycle), read phi radians away. A new
    // breakpoint is drawn from random when u enters a later cycle than at the previous read of the
    // slot, so with phi 0 the curve is continuous at a cycle change. A slot outside the table reads
    // 0 and draws nothing.
    double Read(int slot, double phi, double u, ProgramRandom& random) noexcept;

    // Every slot back to its start: breakpoints and last position 0.
    void Reset() noexcept { lines_ = {}; }

private:
    struct Line {
        std::array<double, 4> breakpoints {};
        double lastU = 0.0;
    };
    std::array<Line, kSlots> lines_ {};
};

} // namespace nd
