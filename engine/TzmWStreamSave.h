// TzmWStreamSave: saves sheets and keeps the "modified" state.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStreamList.h"

namespace nd {

class TzmWStreamSave : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWStreamSave(Component* owner);
};

} // namespace nd
