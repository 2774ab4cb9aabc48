// TzmDXNullCustom: the base of sink nodes a device pulls every cycle (the recorder, TzmDXNull).
// TzmDXNull pulls all its inputs and discards the result, so meters and triggers that feed no
// output still run.
// Thread: GetOutput on the audio thread (lock-free, no allocation); properties on the GUI thread.
#pragma once

#include "engine/TzmDXDSPConnecter.h"

namespace nd {

class TzmDXNullCustom : public TzmDXDSPConnecter {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXNullCustom(Component* owner);
    bool IsSink() const override { return true; }
};

class TzmDXNull : public TzmDXNullCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXNull(Component* owner);
    int InputMode() const override { return imDrain; }
};

} // namespace nd
