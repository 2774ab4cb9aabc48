/*
 * Registers the summing node under its input base class and fills the output by folding every
 * delivered input block into the node's buffer with AddToBlock.
 */
#include "nodes/TzmDXTransAdd.h"

#include "engine/ClassInfoBuilder.h"
#include "nodes/MixKernel.h"

namespace nd {

const ClassInfo& TzmDXTransAdd::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTransAdd>("TzmDXTransAdd", &TzmDXTransInput::StaticClassInfo())
              .Build();
    return info;
}

TzmDXTransAdd::TzmDXTransAdd(Component* owner)
    : TzmDXTransInput(owner)
{
}

void TzmDXTransAdd::Process(const std::int32_t*, TDXBlocks inputs, int count)
{
    // The first argument is not used; only the block list and the count take part, and the count
    // bounds the output span.
    FoldBlocks(inputs, { Buffer(), static_cast<std::size_t>(count) }, AddToBlock);
}

} // namespace nd
