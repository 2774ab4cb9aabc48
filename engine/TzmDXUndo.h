// TzmDXUndo: the engine's TzmWUndo, with the library banner; the owner form's designers redraw
// when a member joins or leaves.
// Thread: GUI; may allocate.
#pragma once

#include "engine/DesignerNotifyingList.h"
#include "engine/TzmWUndo.h"

namespace nd {

class TzmDXUndo : public DesignerNotifyingList<TzmWUndo> {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXUndo(Component* owner);
};

} // namespace nd
