// TzmDXComb: a comb filter of the reverb with a one-pole low-pass in its feedback path.
// Thread: audio; lock-free, no allocation (Allocate, inherited, on the GUI thread).
#pragma once

#include "nodes/TzmDXVarBuffer.h"

namespace nd {

// Keeps the recursions out of denormal numbers.
inline constexpr float kReverbAntiDenormal = 1e-24f;

class TzmDXComb : public TzmDXVarBuffer {
public:
    float feedback = 0.0f;
    float filterStore = 0.0f;
    float damp1 = 0.0f; // weight of the previous filter state
    float damp2 = 0.0f; // weight of the delayed sample

    // Takes the input scaled by gain into the line and returns the delayed sample.
    float Tick(float input, float gain) noexcept
    {
        float& slot = Current();
        const float y = slot + kReverbAntiDenormal;
        filterStore = y * damp2 + filterStore * damp1;
        slot = gain * input + filterStore * feedback;
        Advance();
        return y;
    }
};

} // namespace nd
