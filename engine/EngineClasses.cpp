/*
 * Fills the class registry with the engine's concrete component classes by making one
 * ClassRegistry::Register call per class, each given that class's own StaticClassInfo. The
 * function has no logic beyond the list of fourteen registrations.
 */
#include "engine/EngineClasses.h"

#include "engine/TzmDXDesigner.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXMsgCount.h"
#include "engine/TzmDXNullCustom.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXTransChannel.h"
#include "engine/TzmDXTransSniff.h"
#include "engine/TzmDXUndo.h"
#include "engine/TzmLanguage.h"
#include "engine/TzmWLanguage.h"

namespace nd {

// A plain list: add each new concrete engine class here.
void RegisterEngineClasses()
{
    // Each class supplies its own description through StaticClassInfo. Adding a new concrete class
    // therefore takes its include above and one line in this list.
    ClassRegistry::Register(TzmDXMessager::StaticClassInfo());
    ClassRegistry::Register(TzmDXTimer::StaticClassInfo());
    ClassRegistry::Register(TzmDXMsgCount::StaticClassInfo());
    ClassRegistry::Register(TzmDXDesigner::StaticClassInfo());
    ClassRegistry::Register(TzmDXStreamLoad::StaticClassInfo());
    ClassRegistry::Register(TzmDXStreamSave::StaticClassInfo());
    ClassRegistry::Register(TzmDXUndo::StaticClassInfo());
    ClassRegistry::Register(TzmDXOut::StaticClassInfo());
    ClassRegistry::Register(TzmDXNull::StaticClassInfo());
    ClassRegistry::Register(TzmDXIn::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransChannel::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransSniff::StaticClassInfo());
    ClassRegistry::Register(TzmWLanguage::StaticClassInfo());
    ClassRegistry::Register(TzmLanguage::StaticClassInfo());
}

} // namespace nd
