// TzmDXTransSniff: reads another node's last block without pulling it (analysis views).
// Thread: GetOutput runs on the audio thread (lock-free, no allocation); setters on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

namespace nd {

class TzmDXTransSniff : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransSniff(Component* owner);

    int InputMode() const override { return imSniff; }
};

} // namespace nd
