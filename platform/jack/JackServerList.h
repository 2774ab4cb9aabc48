// What JACK servers answer and which physical ports they offer, for the device list of the
// command line and the setup dialog.
// Thread: GUI; may allocate, opens and closes a short-lived client per server.
#pragma once

#include <string>
#include <vector>

namespace nd {

struct JackServerPorts {
    std::string name; // "default" for the default server
    bool running = false;
    std::vector<std::string> playback; // physical ports the program plays to
    std::vector<std::string> capture; // physical ports it records from
};

// The default server, then each server of serverNames; false (and nothing listed) when the JACK
// library cannot be loaded.
bool ListJackServers(const std::vector<std::string>& serverNames, const std::string& clientName,
    std::vector<JackServerPorts>& servers);

} // namespace nd
