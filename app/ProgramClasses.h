// Registers every component class the program builds by name (engine, nodes, granular, sound
// files, devices, the options); calling it again does no harm.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

void RegisterProgramClasses();

} // namespace nd
