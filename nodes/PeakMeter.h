// PeakMeter: the arithmetic of the peak meter node: the largest magnitude since the last reset and
// a held maximum that survives a given number of resets without a larger peak.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "nodes/SampleMagnitude.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace nd {

struct PeakMeter {
    std::int32_t peak = 0;
    std::int32_t hold = 0;
    std::int32_t holdCounter = 0; // resets counted since the hold level last rose

    // Starts a new measurement. The hold level stays through holdSteps resets and drops to 0 at
    // the next one.
    void Restart(std::int32_t holdSteps) noexcept
    {
        peak = 0;
        if (holdCounter < holdSteps) {
            ++holdCounter;
        } else {
            hold = 0;
            holdCounter = 0;
        }
    }

    void Accumulate(std::span<const std::int32_t> block) noexcept
    {
        std::int32_t p = peak;
        for (std::int32_t x : block)
            p = std::max(p, SampleMagnitude(x));
        peak = p;
    }

    // Raises the hold level to the peak when the peak is above it.
    void UpdateHold() noexcept
    {
        if (peak > hold) {
            hold = peak;
            holdCounter = 0;
        }
    }
};

} // namespace nd
