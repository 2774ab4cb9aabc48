// The text "--list-devices" prints for the PCMs: outputs and inputs, each line numbered as the
// sound-card device counts them, the default marked.
// Thread: GUI; may allocate (opens the device lists).
#pragma once

#include "platform/alsa/PcmBackend.h"

#include <string>

namespace nd {

std::string PcmDeviceListing(PcmBackend& backend);

} // namespace nd
