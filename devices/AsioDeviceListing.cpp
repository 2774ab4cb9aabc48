/*
 * Builds the ASIO-style device's text for "--list-devices". ListJackServers is asked, under a
 * client name unique to this process, about the given servers; on failure one language-text line
 * follows the heading. Each server gets a line with its state, the first marked default, and
 * running servers get lines of output and input ports.
 */
#include "devices/AsioDeviceListing.h"

#include "platform/jack/JackServerList.h"
#include "support/LanguageTables.h"

#include <unistd.h>

namespace nd {
namespace {

    // E.g. ports {"a", "b"} give "    outputs: a (default), b", and an empty list "    outputs:
    // none", each ending in a line break.
    void AppendPorts(std::string& text, const char* label, const std::vector<std::string>& ports)
    {
        text += "    ";
        text += label;
        if (ports.empty())
            text += " none";
        for (std::size_t i = 0; i < ports.size(); ++i) {
            text += i == 0 ? " " : ", ";
            text += ports[i];
            // The device starts at offset 0: the first port is where it plays by default.
            if (i == 0)
                text += " (default)";
        }
        text += '\n';
    }

} // namespace

std::string AsioDeviceListText(const std::vector<std::string>& serverNames)
{
    std::string text = "ASIO-style device (JACK servers):\n";
    std::vector<JackServerPorts> servers;
    // The process id keeps two simultaneous listings from using the same client name.
    const std::string client = "nimbulodovo-list-" + std::to_string(::getpid());
    if (!ListJackServers(serverNames, client, servers)) {
        text += "  " + LangText("CASIO_zmDXExternNotFound") + '\n';
        return text;
    }
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const JackServerPorts& s = servers[i];
        // Servers that are not running get no port lines.
        text += "  " + s.name + (i == 0 ? " (default)" : "")
            + (s.running ? ": running\n" : ": not running\n");
        if (!s.running)
            continue;
        AppendPorts(text, "outputs:", s.playback);
        AppendPorts(text, "inputs:", s.capture);
    }
    return text;
}

} // namespace nd
