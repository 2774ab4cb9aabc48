// TAsioDriverList: the drivers the ASIO-style device offers. On JACK a driver is a server: the
// default server first, then the server names of the options.
// Thread: GUI; may allocate.
#pragma once

#include <string>
#include <vector>

namespace nd {

struct TAsioDriverEntry {
    std::string Name; // shown in the driver list
    std::string ServerName; // empty: the default server
};

using TAsioDriverList = std::vector<TAsioDriverEntry>;

// The default server ("default"), then every named server once; blank names and "default" itself
// are left out.
TAsioDriverList ListAsioDrivers(const std::vector<std::string>& serverNames);

} // namespace nd
