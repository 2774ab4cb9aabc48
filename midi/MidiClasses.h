// Registers the MIDI port classes, so forms and the command line can create them and reach their
// properties by class name.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

// Idempotent; call once at start-up, beside RegisterEngineClasses.
void RegisterMidiClasses();

} // namespace nd
