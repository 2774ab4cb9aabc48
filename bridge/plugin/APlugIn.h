// The bridge plug-in as the host loads it: the bridge logic with the editor attached (when the
// plug-ins were built with X11).
// Thread: construction and destruction on the host's main thread; may allocate.
#pragma once

#include "bridge/plugin/TBridgePlugCustom.h"

namespace nd {

class APlugIn : public TBridgePlugCustom {
public:
    APlugIn(vst2::HostCallback host, const PluginVariant& variant);
};

} // namespace nd
