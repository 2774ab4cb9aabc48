/*
 * Probes the default server and each named server by opening a short-lived client that never
 * starts a server, listing its physical audio ports and closing it again. A server that does not
 * answer still gets an entry, with running false and empty port lists.
 */
#include "platform/jack/JackServerList.h"

#include "platform/jack/JackLibrary.h"

namespace nd {
namespace {

    std::vector<std::string> Ports(const JackApi& api, jack_client_t* client, unsigned long flags)
    {
        std::vector<std::string> names;
        // The flags pick the side; a null answer means no port matched, and the array is released
        // with the library's free.
        const char** ports
            = api.getPorts(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags);
        if (!ports)
            return names;
        for (const char** p = ports; *p; ++p)
            names.emplace_back(*p);
        api.free(ports);
        return names;
    }

} // namespace

bool ListJackServers(const std::vector<std::string>& serverNames, const std::string& clientName,
    std::vector<JackServerPorts>& servers)
{
    servers.clear();
    const JackApi* api = JackLoadLibrary();
    if (!api)
        return false;
    // The default server always comes first as the empty name; "default" and empty names are
    // skipped so it is not listed twice, so {"default", "studio", ""} probes "" then "studio".
    std::vector<std::string> names { "" };
    for (const std::string& name : serverNames)
        if (!name.empty() && name != "default")
            names.push_back(name);
    for (const std::string& name : names) {
        JackServerPorts entry;
        entry.name = name.empty() ? "default" : name;
        jack_status_t status {};
        const auto options
            = static_cast<jack_options_t>(JackNoStartServer | (name.empty() ? 0 : JackServerName));
        if (jack_client_t* client
            = api->clientOpen(clientName.c_str(), options, &status, name.c_str())) {
            entry.running = true;
            // The server's playback ports take audio in, its capture ports give it out.
            entry.playback = Ports(*api, client, JackPortIsInput);
            entry.capture = Ports(*api, client, JackPortIsOutput);
            api->clientClose(client);
        }
        // An entry is kept whether or not the server answered.
        servers.push_back(std::move(entry));
    }
    return true;
}

} // namespace nd
