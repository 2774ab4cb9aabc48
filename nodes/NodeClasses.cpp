/*
 * Registers the run-time description of every concrete node class with ClassRegistry, one
 * StaticClassInfo call per class, so the rest of the engine can find the classes by what they
 * publish.
 */
#include "nodes/NodeClasses.h"

#include "engine/ClassInfo.h"
#include "nodes/TzmDXAnalyseEnvelope.h"
#include "nodes/TzmDXAnalyseFFT.h"
#include "nodes/TzmDXAnalyseMorph.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "nodes/TzmDXAnalyseTrigger.h"
#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "nodes/TzmDXTransAdd.h"
#include "nodes/TzmDXTransClip.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransDelay.h"
#include "nodes/TzmDXTransIIR.h"
#include "nodes/TzmDXTransMult.h"
#include "nodes/TzmDXTransPanIn.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransPitch.h"
#include "nodes/TzmDXTransReSample.h"
#include "nodes/TzmDXTransReverb.h"
#include "nodes/TzmDXTransScale.h"
#include "nodes/TzmDXTransSwitch.h"
#include "nodes/TzmDXTransVol.h"

namespace nd {

// A plain list: add each new concrete node class here.
void RegisterNodeClasses()
{
    // Twenty classes are registered, each exactly once; a class left out of this list is not
    // registered by this function.
    ClassRegistry::Register(TzmDXTransDelay::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransIIR::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransVol::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransClip::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransAdd::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransMult::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransSwitch::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransPanOut::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransPanIn::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalysePeak::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalyseTrigger::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalyseEnvelope::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalyseTriggerBuffer::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalyseMorph::StaticClassInfo());
    ClassRegistry::Register(TzmDXAnalyseFFT::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransPitch::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransReverb::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransDCO::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransScale::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransReSample::StaticClassInfo());
}

} // namespace nd
