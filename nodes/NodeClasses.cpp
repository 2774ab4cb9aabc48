#include "nodes/NodeClasses.h"

#include "engine/ClassInfo.h"
#include "nodes/TzmDXTransAdd.h"
#include "nodes/TzmDXTransClip.h"
#include "nodes/TzmDXTransDelay.h"
#include "nodes/TzmDXTransIIR.h"
#include "nodes/TzmDXTransMult.h"
#include "nodes/TzmDXTransPanIn.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransSwitch.h"
#include "nodes/TzmDXTransVol.h"

namespace nd {

// A plain list: add each new concrete node class here.
void RegisterNodeClasses()
{
    ClassRegistry::Register(TzmDXTransDelay::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransIIR::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransVol::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransClip::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransAdd::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransMult::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransSwitch::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransPanOut::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransPanIn::StaticClassInfo());
}

} // namespace nd
