// TzmDXTransAdd: the sample-by-sample sum of all its inputs (32-bit wrapping).
// Thread: Process runs on the audio thread (lock-free, no allocation); setters on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

namespace nd {

class TzmDXTransAdd : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransAdd(Component* owner);

    // The first delivered block, then each further one folded in; a single input is copied.
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
};

} // namespace nd
