/*
 * Registers the program's component classes group by group, then the built-in sheets, then the
 * options class through its class info, so each can be built by name.
 */
#include "app/ProgramClasses.h"

#include "app/ProgramBuiltinSheets.h"
#include "app/TzmNimbuloProps.h"
#include "devices/DeviceClasses.h"
#include "engine/EngineClasses.h"
#include "granular/GranularClasses.h"
#include "midi/MidiClasses.h"
#include "nodes/NodeClasses.h"
#include "soundfiles/SoundFileClasses.h"

namespace nd {

void RegisterProgramClasses()
{
    RegisterEngineClasses();
    RegisterNodeClasses();
    RegisterGranularClasses();
    RegisterSoundFileClasses();
    RegisterDeviceClasses();
    RegisterMidiClasses();
    RegisterProgramBuiltinSheets();
    ClassRegistry::Register(TzmNimbuloProps::StaticClassInfo());
}

} // namespace nd
