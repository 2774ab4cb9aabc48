/*
 * Registers class info for the two sink classes. TzmDXNullCustom publishes nothing beyond
 * TzmDXDSPConnecter, and TzmDXNull derives from it. What they do comes from their IsSink and
 * InputMode overrides.
 */
#include "engine/TzmDXNullCustom.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXNullCustom::StaticClassInfo()
{
    // Built with no properties, so the class info holds only the name and the parent.
    static const ClassInfo info = ClassInfoBuilder<TzmDXNullCustom>(
        "TzmDXNullCustom", &TzmDXDSPConnecter::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXNullCustom::TzmDXNullCustom(Component* owner)
    : TzmDXDSPConnecter(owner)
{
}

const ClassInfo& TzmDXNull::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXNull>("TzmDXNull", &TzmDXNullCustom::StaticClassInfo()).Build();
    return info;
}

TzmDXNull::TzmDXNull(Component* owner)
    : TzmDXNullCustom(owner)
{
}

} // namespace nd
