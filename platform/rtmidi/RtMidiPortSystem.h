// RtMidiPortSystem: MidiPortSystem on RtMidi, for the ALSA sequencer or JACK MIDI. The back end
// is probed once when the system is made, so a missing sequencer device or JACK server answers
// NoSystem at once instead of RtMidi's own printed warnings.
// Thread: as MidiPortSystem (one owning thread; inputs call their sink on RtMidi's thread).
#pragma once

#include "platform/rtmidi/MidiPortSystem.h"

namespace nd {

// The client names of the program's own ports ("NimbuloDovo In:in" on JACK).
inline constexpr const char* kMidiInputClientName = "NimbuloDovo In";
inline constexpr const char* kMidiOutputClientName = "NimbuloDovo Out";
inline constexpr const char* kMidiInputPortName = "in";
inline constexpr const char* kMidiOutputPortName = "out";

std::unique_ptr<MidiPortSystem> CreateRtMidiPortSystem(MidiApi api);

// A port name as RtMidi gives it, without the ALSA sequencer's trailing "client:port" numbers,
// which change between starts: "Midi Through:Midi Through Port-0 14:0" gives
// "Midi Through:Midi Through Port-0".
std::string StablePortName(const std::string& rtMidiName);

} // namespace nd
