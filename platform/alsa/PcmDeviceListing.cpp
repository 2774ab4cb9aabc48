/*
 * Builds the device listing from the backend: the playback list under one heading, then the
 * capture list, each entry on its own indented line.
 */
#include "platform/alsa/PcmDeviceListing.h"

namespace nd {

namespace {

    void AppendList(std::string& text, const char* heading, const std::vector<PcmDeviceEntry>& list)
    {
        text += heading;
        text += '\n';
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PcmDeviceEntry& e = list[i];
            // The number is the entry's position in the backend's list, giving lines such as "  0:
            // default - Default ALSA device (default)".
            text += "  " + std::to_string(i) + ": " + e.name;
            if (!e.description.empty())
                text += " - " + e.description;
            if (e.isDefault)
                text += " (default)";
            text += '\n';
        }
    }

} // namespace

std::string PcmDeviceListing(PcmBackend& backend)
{
    std::string text;
    AppendList(text, "ALSA outputs:", backend.ListDevices(PcmDirection::Playback));
    AppendList(text, "ALSA inputs:", backend.ListDevices(PcmDirection::Capture));
    return text;
}

} // namespace nd
