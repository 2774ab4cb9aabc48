// Registers the engine's concrete component classes, so sheets and the command line can create
// them and reach their properties by class name.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

// Idempotent; call once at start-up before reading form data or sheets.
void RegisterEngineClasses();

} // namespace nd
