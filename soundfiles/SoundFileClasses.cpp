#include "soundfiles/SoundFileClasses.h"

#include "engine/ClassInfo.h"
#include "soundfiles/TzmDXFileConvert.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "soundfiles/TzmDXTransFileOut.h"

namespace nd {

// A plain list: add each new concrete sound-file class here.
void RegisterSoundFileClasses()
{
    ClassRegistry::Register(TzmDXTransFileOut::StaticClassInfo());
    ClassRegistry::Register(TzmDXFileConvert::StaticClassInfo());
    ClassRegistry::Register(TzmDXTransFileIn::StaticClassInfo());
}

} // namespace nd
