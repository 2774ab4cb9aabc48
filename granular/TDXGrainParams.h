// TDXGrainParams: the grain record. A generator fills one before each birth; every grain plays
// its own copy. Also what the cloud view receives for each birth.
// Thread: any; plain data, no allocation.
#pragma once

#include "nodes/TDXBiquad.h"

#include <cstdint>
#include <type_traits>

namespace nd {

struct TDXGrainParams {
    std::int32_t Delay = 0; // samples from the birth position back to the end of the segment
    std::int32_t Length = 1000; // samples
    float Speed = 1.0f; // reading speed: 1 unchanged, 2 an octave up, negative backwards
    float Sweep = 0.0f; // change of speed from the grain's start to its end
    float Volume = 4095.0f; // linear factor
    float Pan = 50.0f; // 0 .. 100
    float FilterFreq = 1000.0f; // Hz
    float FilterQ = 1.0f; // as the user sets it; the filter uses FilterQ / 10 + 0.6
    std::int32_t Overlap = 0; // a grain is born every Overlap + 1 samples
    TDXIIRMode FilterMode = TDXIIRMode::iirBypass;
    std::int32_t SampleRate = 44100;
    std::int32_t GeneratorIndex = 0; // 0-based
    // The modulation part of each value in the parameter's unit, for display.
    float ModDelay = 0.0f;
    float ModLength = 0.0f;
    float ModSpeed = 0.0f;
    float ModSweep = 0.0f;
    float ModVolume = 0.0f;
    float ModPan = 0.0f;
    float ModFilterFreq = 0.0f;
    float ModFilterQ = 0.0f;
    float ModOverlap = 0.0f;
    std::int32_t BirthIndex = 0; // sample of the current block at which the grain starts
    std::int32_t BirthPosition = 0; // ring index of the input sample of the birth instant
    std::uint8_t Born = 0; // 1 at every birth
};
static_assert(std::is_trivially_copyable_v<TDXGrainParams>, "births are copied through a queue");

} // namespace nd
