// TzmDXAllpass: an all-pass stage of the reverb, with the fixed feedback 0.5.
// Thread: audio; lock-free, no allocation (Allocate, inherited, on the GUI thread).
#pragma once

#include "nodes/TzmDXComb.h"
#include "nodes/TzmDXVarBuffer.h"

namespace nd {

class TzmDXAllpass : public TzmDXVarBuffer {
public:
    float Tick(float a) noexcept
    {
        float& slot = Current();
        const float b = slot;
        slot = a + b * 0.5f;
        Advance();
        return -a + b + kReverbAntiDenormal;
    }
};

} // namespace nd
