/*
 * Adds the class records of the MIDI input and output components to the class registry.
 */
#include "midi/MidiClasses.h"

#include "engine/ClassInfo.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"

namespace nd {

void RegisterMidiClasses()
{
    ClassRegistry::Register(TzmDXMidiIn::StaticClassInfo());
    ClassRegistry::Register(TzmDXMidiOut::StaticClassInfo());
}

} // namespace nd
