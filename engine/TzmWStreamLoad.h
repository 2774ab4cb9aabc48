// TzmWStreamLoad: opens sheets from files (searching alternative folders by file name) or from
// the built-in default sheets.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStreamList.h"

namespace nd {

class TzmWStreamLoad : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWStreamLoad(Component* owner);
};

} // namespace nd
