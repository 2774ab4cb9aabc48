/*
 * Builds the reflection record for TzmDXStreamSave once, on first call: TzmWStreamSave's class
 * info plus the zmDXAbout string property. The constructor only hands the owner to the
 * designer-notifying list base.
 */
#include "engine/TzmDXStreamSave.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXStreamSave::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXStreamSave>("TzmDXStreamSave", &TzmWStreamSave::StaticClassInfo())
              .String("zmDXAbout", &TzmDXStreamSave::zmDXAbout, &TzmDXStreamSave::SetzmDXAbout)
              .Build();
    return info;
}

TzmDXStreamSave::TzmDXStreamSave(Component* owner)
    : DesignerNotifyingList<TzmWStreamSave>(owner)
{
}

} // namespace nd
