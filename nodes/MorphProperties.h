// Publishes the glide settings of a gliding node class: zmDXMorphTime and the names of the two
// messages that carry the glide time and the glide commands.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXTrans.h"

namespace nd {

template <class T> ClassInfoBuilder<T>& AddMorphProperties(ClassInfoBuilder<T>& b)
{
    b.Double("zmDXMorphTime", &TzmDXTrans::zmDXMorphTime, &TzmDXTrans::SetzmDXMorphTime)
        .String("zmDXMessageMorphTime", &TzmDXTrans::zmDXMessageMorphTime,
            &TzmDXTrans::SetzmDXMessageMorphTime)
        .String("zmDXMessageMorphCommand", &TzmDXTrans::zmDXMessageMorphCommand,
            &TzmDXTrans::SetzmDXMessageMorphCommand);
    return b;
}

} // namespace nd
