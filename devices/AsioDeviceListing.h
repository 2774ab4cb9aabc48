// The ASIO-style device's part of "--list-devices": the JACK servers it can use (the default one
// first, marked as such) with their physical output and input ports.
// Thread: GUI; may allocate, talks to the servers.
#pragma once

#include <string>
#include <vector>

namespace nd {

// Lines of text, each ending in a line break; a missing JACK library gives the device's text.
std::string AsioDeviceListText(const std::vector<std::string>& serverNames);

} // namespace nd
