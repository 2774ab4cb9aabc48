// Finds the wiring designers that live on a form, so a change of wiring can make them redraw.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

class Component;

// Every TzmDXDesigner owned by form resets its cached position sums.
void ResetDesignersOf(Component* form);

} // namespace nd
