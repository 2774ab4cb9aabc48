// TzmDXStreamLoad: the engine's TzmWStreamLoad, with the library banner; the owner form's designers
// redraw when a member joins or leaves.
// Thread: GUI; may allocate.
#pragma once

#include "engine/DesignerNotifyingList.h"
#include "engine/TzmWStreamLoad.h"

namespace nd {

class TzmDXStreamLoad : public DesignerNotifyingList<TzmWStreamLoad> {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXStreamLoad(Component* owner);
};

} // namespace nd
