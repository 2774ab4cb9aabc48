/*
 * Builds the text of a port listing: for each system, a heading per direction, then its ports
 * numbered from zero in the system's order, or one line saying why the list could not be had.
 * Inputs come before outputs.
 */
#include "platform/rtmidi/MidiPortListing.h"

namespace nd {

namespace midiportlisting {

    void AppendPorts(std::string& text, MidiPortSystem& system, MidiDirection direction)
    {
        text += std::string("MIDI ") + (direction == MidiDirection::Input ? "inputs" : "outputs")
            + " (" + MidiApiName(system.Api()) + "):\n";
        std::vector<std::string> names;
        std::string why;
        // A failed listing ends the section with the reason, so no port lines follow it.
        if (system.ListPorts(direction, names, &why) != MidiStatus::Ok) {
            text += "  (not available: " + why + ")\n";
            return;
        }
        if (names.empty())
            text += "  (no ports)\n";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += "  " + std::to_string(i) + ": " + names[i] + '\n';
    }

} // namespace midiportlisting

std::string MidiPortListing(MidiPortSystem& system)
{
    std::string text;
    midiportlisting::AppendPorts(text, system, MidiDirection::Input);
    midiportlisting::AppendPorts(text, system, MidiDirection::Output);
    return text;
}

std::string MidiPortListingOfBothBackEnds()
{
    std::string text;
    // Each system made here is destroyed at the end of its statement, before the next back end is
    // asked.
    for (MidiApi api : { MidiApi::AlsaSequencer, MidiApi::JackMidi })
        text += MidiPortListing(*CreateMidiPortSystem(api));
    return text;
}

} // namespace nd
