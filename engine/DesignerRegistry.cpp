/*
 * Resets the cache of each TzmDXDesigner among a form's components; a null form is ignored.
 */
#include "engine/DesignerRegistry.h"

#include "engine/TzmDXDesigner.h"

namespace nd {

void ResetDesignersOf(Component* form)
{
    if (!form)
        return;
    for (Component* c : form->Components())
        if (auto* designer = As<TzmDXDesigner>(c))
            designer->ResetCache();
}

} // namespace nd
