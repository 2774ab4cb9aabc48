// The names of the objects one bridge instance is made of: its shared block, its command and
// answer events, and the announce event a waiting main program listens on.
// Thread: any; allocates.
#pragma once

#include <string>
#include <string_view>

namespace nd {

// The base name the plug-ins use and the main program's bridge device holds by default.
inline constexpr std::string_view kBridgeBaseName = "NimbuloBridge";

// The highest instance number a main program serves.
inline constexpr int kBridgeLastServedInstance = 15;

std::string BridgeBlockName(std::string_view base, int instance);
std::string BridgeCommandEventName(std::string_view base, int instance);
std::string BridgeAnswerEventName(std::string_view base, int instance);
std::string BridgeAnnounceEventName(std::string_view base);

} // namespace nd
