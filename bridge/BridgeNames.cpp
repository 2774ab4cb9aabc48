/*
 * Builds the names of one bridge instance's objects by appending a kind and the decimal instance
 * number to the base name.
 */
#include "bridge/BridgeNames.h"

namespace nd {

namespace {

    std::string Joined(std::string_view base, std::string_view kind, int instance)
    {
        return std::string(base).append(kind).append(std::to_string(instance));
    }

} // namespace

std::string BridgeBlockName(std::string_view base, int instance)
{
    return Joined(base, "zmFileMap", instance);
}

std::string BridgeCommandEventName(std::string_view base, int instance)
{
    return Joined(base, "zmVSTEvent", instance);
}

std::string BridgeAnswerEventName(std::string_view base, int instance)
{
    return Joined(base, "zmAppEvent", instance);
}

// The command event's name with instance -1.
std::string BridgeAnnounceEventName(std::string_view base)
{
    // Example: base "B" gives "BzmVSTEvent-1", which no instance numbered 0 or above can produce.
    return BridgeCommandEventName(base, -1);
}

} // namespace nd
