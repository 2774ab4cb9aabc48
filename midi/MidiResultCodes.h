// The result codes of the MIDI ports (zmDXError and the output's last result) and their texts
// from the language tables. The numbers follow the classic multimedia MIDI codes, so a code read
// in an old trace still means the same.
// Thread: the codes any thread; MidiErrorText reads the language files (GUI thread).
#pragma once

#include "platform/rtmidi/MidiPortSystem.h"

#include <cstdint>
#include <string>

namespace nd {

inline constexpr std::uint32_t kMidiNoError = 0;
inline constexpr std::uint32_t kMidiErrorRefused = 1; // the port refused the message
inline constexpr std::uint32_t kMidiErrorBadDeviceId = 2; // no port with that number
inline constexpr std::uint32_t kMidiErrorAllocated = 4; // the port is there but would not open
inline constexpr std::uint32_t kMidiErrorNoDriver = 6; // the MIDI system does not answer
inline constexpr std::uint32_t kMidiErrorNoMemory = 7;
inline constexpr std::uint32_t kMidiErrorInvalidMessage = 11; // not a message one can send
inline constexpr std::uint32_t kMidiErrorNotReady = 67; // the output cannot take it now
inline constexpr std::uint32_t kMidiErrorNoDevice = 68; // the named port is not (or no more) there

// The code for what a back-end call came to.
std::uint32_t MidiResultCode(MidiStatus status) noexcept;

// The language text for a code; "Specified error number is out of range" (also a language
// text) for a code without one.
std::string MidiErrorText(std::uint32_t code);

// The language text telling that the named port went away while open.
std::string MidiPortGoneText(const std::string& portName);

} // namespace nd
