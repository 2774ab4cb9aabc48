// The MIDI mapping entries: controllers and key groups with their mapping curves, the packed
// short message they send back as feedback, and the container that holds both lists.
// Thread: any; plain values. The feedback builders neither allocate nor lock.
#pragma once

#include "midi/MidiShortEvent.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nd {

constexpr int kMidiDataMax = 127; // the largest 7-bit data byte
constexpr int kMidiPitchBendMax = 16383; // the largest 14-bit pitch bend value
constexpr int kMidiChannels = 16;

// Packs a message with each data byte masked to 7 bits, so that no value spills into its
// neighbour's bits.
constexpr TMIDIShortEvent PackMidi(std::uint8_t status, int data1, int data2)
{
    return PackShortEvent(
        status, static_cast<std::uint8_t>(data1 & 0x7F), static_cast<std::uint8_t>(data2 & 0x7F));
}

// One point of a mapping curve: X the incoming MIDI value 0 to 127, Y the percentage 0 to 100.
struct TnblMidiMapPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TnblMidiMapPoint&) const = default;
};
using TnblMidiMapSet = std::vector<TnblMidiMapPoint>;

constexpr int kMidiMapXMax = 127;
constexpr int kMidiMapYMax = 100;

// (0, 0), (127, 100): the curve a new entry starts with.
TnblMidiMapSet DefaultMidiMap();
// (0, 100), (127, 0).
TnblMidiMapSet InvertedMidiMap();

// The percentage the curve gives at x: flat before the first and after the last point, linear
// between. An empty curve gives 0.
double MidiCurveValue(std::span<const TnblMidiMapPoint> map, double x);

enum class TnblControllerType : std::uint8_t {
    Controller = 0,
    PitchBend = 1,
    ChannelAftertouch = 2,
    ProgramChange = 3,
};
constexpr int kControllerTypeCount = 4;

enum class TnblKeyType : std::uint8_t { Tone = 0, Velocity = 1 };
constexpr int kKeyTypeCount = 2;

constexpr int kMidiReservedBytes = 84;

// The fields every entry has.
struct TnblMidiObject {
    bool Send = true; // sends feedback
    bool Receive = true; // reacts to input
    std::int32_t Channel = 0; // 0 every channel, 1 to 16 that channel
    std::uint8_t Action = 0; // row of the action table
    TnblMidiMapSet Map = DefaultMidiMap();
    std::array<std::uint8_t, kMidiReservedBytes> Reserved {};

    // Whether the entry listens to a message on channel nibble c (0 to 15).
    bool MatchesChannel(int c) const { return Channel == 0 || Channel == c + 1; }
    // The channel nibble feedback goes out on: an entry for every channel sends on the first.
    std::uint8_t SendChannel() const;
    bool operator==(const TnblMidiObject&) const = default;
};

struct TnblMidiController : TnblMidiObject {
    TnblControllerType Type = TnblControllerType::Controller;
    std::int32_t ControlNumber = 7;
    std::int32_t LastValue = 0; // last value received or sent; never stored

    // The feedback message for a parameter at value on a row from minimum to maximum; the
    // value is clamped to the row, so the message always holds valid data bytes. result
    // receives the value sent (0 to 127, or 0 to 16383 for pitch bend).
    TMIDIShortEvent MakeMessage(double value, double minimum, double maximum, int& result) const;
    bool operator==(const TnblMidiController& o) const
    {
        return TnblMidiObject::operator==(o) && Type == o.Type && ControlNumber == o.ControlNumber;
    }
};

struct TnblMidiKey : TnblMidiObject {
    TnblKeyType Type = TnblKeyType::Tone;
    std::int32_t From = 0;
    std::int32_t To = kMidiDataMax;

    bool Holds(int key) const { return From <= key && key <= To; }
    // The feedback note: a Tone group plays the key the value gives, a Velocity group key 64 at
    // that velocity. None when the value falls outside the group's keys.
    std::optional<TMIDIShortEvent> MakeMessage(double value, double minimum, double maximum) const;
    bool operator==(const TnblMidiKey&) const = default;
};

// The whole mapping: controllers first, key groups second.
struct TnblMidiContainer {
    std::vector<TnblMidiController> Controllers;
    std::vector<TnblMidiKey> Keys;
    bool operator==(const TnblMidiContainer&) const = default;
};

// Where value lies between minimum and maximum, as 0 to scale rounded to the nearest integer
// (ties to even); the ends clamp, an empty or broken range gives 0.
int ScaleToMidi(double value, double minimum, double maximum, int scale);

} // namespace nd
