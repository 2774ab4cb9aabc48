// TzmDXStreamSave: the engine's TzmWStreamSave, with the library banner; the owner form's designers
// redraw when a member joins or leaves.
// Thread: GUI; may allocate.
#pragma once

#include "engine/DesignerNotifyingList.h"
#include "engine/TzmWStreamSave.h"

namespace nd {

class TzmDXStreamSave : public DesignerNotifyingList<TzmWStreamSave> {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXStreamSave(Component* owner);
};

} // namespace nd
