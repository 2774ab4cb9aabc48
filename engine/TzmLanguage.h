// TzmLanguage: the language component under its second class name; it adds nothing.
// Thread: GUI; reads files.
#pragma once

#include "engine/TzmWLanguage.h"

namespace nd {

class TzmLanguage : public TzmWLanguage {
    ND_COMPONENT_CLASS
public:
    using TzmWLanguage::TzmWLanguage;
};

} // namespace nd
