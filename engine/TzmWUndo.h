// TzmWUndo: the undo/redo ring of sheet snapshots with its grouping interval.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStreamList.h"

namespace nd {

class TzmWUndo : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWUndo(Component* owner);
};

} // namespace nd
