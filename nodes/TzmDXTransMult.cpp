/*
 * Multiplies all delivered input blocks into the node's buffer.
 */
#include "nodes/TzmDXTransMult.h"

#include "engine/ClassInfoBuilder.h"
#include "nodes/MixKernel.h"

namespace nd {

const ClassInfo& TzmDXTransMult::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTransMult>("TzmDXTransMult", &TzmDXTransInput::StaticClassInfo())
              .Build();
    return info;
}

TzmDXTransMult::TzmDXTransMult(Component* owner)
    : TzmDXTransInput(owner)
{
}

void TzmDXTransMult::Process(const std::int32_t*, TDXBlocks inputs, int count)
{
    // The single-input pointer is unused; MultiplyIntoBlock folds each further block into the
    // buffer.
    FoldBlocks(inputs, { Buffer(), static_cast<std::size_t>(count) }, MultiplyIntoBlock);
}

} // namespace nd
