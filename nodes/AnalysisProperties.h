// Publishes the properties that every analysis node class shows besides its own: the 0 dB level,
// the input passed through and the message link.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/TzmDXTransInput.h"

namespace nd {

template <class T> ClassInfoBuilder<T>& PublishAnalysisProperties(ClassInfoBuilder<T>& b)
{
    b.Integer("zmDXdb0Level", &TzmDXTrans::zmDXdb0Level, &TzmDXTrans::SetzmDXdb0Level)
        .Integer("zmDXThruChannel", &TzmDXTransInput::zmDXThruChannel,
            &TzmDXTransInput::SetzmDXThruChannel);
    AddMessagerLinkProperties(b);
    return b;
}

} // namespace nd
