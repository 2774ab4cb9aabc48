#include "soundfiles/SoundFileClasses.h"

#include "engine/ClassInfo.h"
#include "soundfiles/TzmDXTransFileIn.h"

namespace nd {

// A plain list: add each new concrete sound-file class here.
void RegisterSoundFileClasses() { ClassRegistry::Register(TzmDXTransFileIn::StaticClassInfo()); }

} // namespace nd
