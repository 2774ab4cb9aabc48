// TzmDXTransMult: the product of all its inputs on the 16-bit scale (ring modulation, and the
// limiter's gain). Thread: Process runs on the audio thread (lock-free, no allocation); setters on
// the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

namespace nd {

class TzmDXTransMult : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransMult(Component* owner);

    // The first delivered block, then each further one folded in; a single input is copied.
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
};

} // namespace nd
