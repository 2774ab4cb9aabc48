#include "engine/DesignerRegistry.h"

namespace nd {

// Replaced by the designer's own implementation.
void ResetDesignersOf(Component*) { }

} // namespace nd
