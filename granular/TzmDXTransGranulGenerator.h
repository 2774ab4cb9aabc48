// TzmDXTransGranulGenerator: one grain generator of a granular node: the record it fills before
// each birth, its sounding grains, whether it spawns, and its spawn counter.
// Thread: set up on the GUI thread before the node publishes it; then audio thread only (or the
// GUI thread while the node is stopped).
#pragma once

#include "granular/GrainPool.h"
#include "granular/TDXGrainParams.h"

#include <cstdint>

namespace nd {

struct TzmDXTransGranulGenerator {
    TDXGrainParams Params;
    GrainList Grains;
    bool Active = false;
    std::int32_t Counter = 0; // samples since the last birth

    // A new generator at position index of its node.
    void Reset(int index) noexcept
    {
        Params = TDXGrainParams {};
        Params.GeneratorIndex = index;
        Grains = GrainList {};
        Active = false;
        Counter = 0;
    }
};

} // namespace nd
