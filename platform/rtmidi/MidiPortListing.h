// The text "--list-devices" prints for MIDI: the input and output ports of the ALSA sequencer
// and of JACK MIDI, each line numbered as the port number the options and "--midi-in" take.
// Thread: GUI; may allocate, opens short-lived clients of both back ends.
#pragma once

#include "platform/rtmidi/MidiPortSystem.h"

#include <string>

namespace nd {

// One back end's ports; a back end that does not answer gets one line saying why.
std::string MidiPortListing(MidiPortSystem& system);

// Both back ends, the ALSA sequencer first.
std::string MidiPortListingOfBothBackEnds();

} // namespace nd
