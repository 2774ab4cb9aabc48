/*
 * Registers the undo list class under TzmWUndo's class info with its zmDXAbout string. The
 * constructor only hands the owner to the DesignerNotifyingList wrapper.
 */
#include "engine/TzmDXUndo.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXUndo::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXUndo>("TzmDXUndo", &TzmWUndo::StaticClassInfo())
              .String("zmDXAbout", &TzmDXUndo::zmDXAbout, &TzmDXUndo::SetzmDXAbout)
              .Build();
    return info;
}

TzmDXUndo::TzmDXUndo(Component* owner)
    : DesignerNotifyingList<TzmWUndo>(owner)
{
}

} // namespace nd
