/*
 * Builds the reflection record for TzmDXStreamLoad once, on first call: TzmWStreamLoad's class
 * info plus the zmDXAbout string property. The constructor only hands the owner to the
 * designer-notifying list base.
 */
#include "engine/TzmDXStreamLoad.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXStreamLoad::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXStreamLoad>("TzmDXStreamLoad", &TzmWStreamLoad::StaticClassInfo())
              .String("zmDXAbout", &TzmDXStreamLoad::zmDXAbout, &TzmDXStreamLoad::SetzmDXAbout)
              .Build();
    return info;
}

TzmDXStreamLoad::TzmDXStreamLoad(Component* owner)
    : DesignerNotifyingList<TzmWStreamLoad>(owner)
{
}

} // namespace nd
