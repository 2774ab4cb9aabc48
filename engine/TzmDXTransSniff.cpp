/*
 * Registers the sniff node class and limits it to one input, so ResolveInputs keeps only the first
 * name that resolves.
 */
#include "engine/TzmDXTransSniff.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXTransSniff::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTransSniff>("TzmDXTransSniff", &TzmDXTransInput::StaticClassInfo())
              .Build();
    return info;
}

TzmDXTransSniff::TzmDXTransSniff(Component* owner)
    : TzmDXTransInput(owner)
{
    SetMaxInputs(1);
}

} // namespace nd
