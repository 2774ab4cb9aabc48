/*
 * Turns incoming MIDI values into percentages through a piecewise-linear curve, and parameter
 * values back into controller and key messages. ScaleToMidi maps a value within a row's range onto
 * the 0..scale range that both message builders use.
 */
#include "app/TnblMidiObjects.h"

#include <algorithm>
#include <cmath>

namespace nd {

// The identity curve, a straight line from (0, 0) to the maximum corner.
TnblMidiMapSet DefaultMidiMap() { return { { 0, 0 }, { kMidiMapXMax, kMidiMapYMax } }; }

TnblMidiMapSet InvertedMidiMap() { return { { 0, kMidiMapYMax }, { kMidiMapXMax, 0 } }; }

double MidiCurveValue(std::span<const TnblMidiMapPoint> map, double x)
{
    if (map.empty())
        return 0.0;
    // Values beyond either end take the end point's Y.
    if (map.front().X >= x)
        return map.front().Y;
    if (map.back().X <= x)
        return map.back().Y;
    // P[0].X < x <= P[i].X, and i is the first such point, so P[i - 1].X < x: the span between
    // the two points is never empty, whatever order a damaged map has.
    std::size_t i = 1;
    while (map[i].X < x)
        ++i;
    const TnblMidiMapPoint& a = map[i - 1];
    const TnblMidiMapPoint& b = map[i];
    // For example, between (0, 0) and (100, 50), x = 40 gives 0 + 40 × 50 / 100 = 20.
    return a.Y + (x - a.X) * (b.Y - a.Y) / static_cast<double>(b.X - a.X);
}

std::uint8_t TnblMidiObject::SendChannel() const
{
    // Channels 1 and up become 0 and up; out-of-range values clamp, so 0 gives 0.
    return static_cast<std::uint8_t>(std::clamp(Channel - 1, 0, kMidiChannels - 1));
}

int ScaleToMidi(double value, double minimum, double maximum, int scale)
{
    const double span = maximum - minimum;
    // An empty or inverted range, or a NaN value, gives 0. Value 5 in the range 0..10 with scale
    // 127 gives 63.5, which rounds to 64.
    if (!(span > 0.0) || std::isnan(value))
        return 0;
    const double fraction = std::clamp((value - minimum) / span, 0.0, 1.0);
    return static_cast<int>(std::nearbyint(fraction * scale));
}

TMIDIShortEvent TnblMidiController::MakeMessage(
    double value, double minimum, double maximum, int& result) const
{
    const bool bend = Type == TnblControllerType::PitchBend;
    const int r = ScaleToMidi(value, minimum, maximum, bend ? kMidiPitchBendMax : kMidiDataMax);
    result = r;
    const std::uint8_t k = SendChannel();
    switch (Type) {
    case TnblControllerType::Controller:
        return PackMidi(0xB0 | k, ControlNumber, r);
    case TnblControllerType::PitchBend:
        // The 14-bit value is split into a low 7 bits and a high 7 bits; 8192 gives 0 and 64.
        return PackMidi(0xE0 | k, r & 0x7F, r >> 7);
    case TnblControllerType::ChannelAftertouch:
        return PackMidi(0xD0 | k, r, 0);
    case TnblControllerType::ProgramChange:
        return PackMidi(0xC0 | k, r, 0);
    }
    return 0;
}

std::optional<TMIDIShortEvent> TnblMidiKey::MakeMessage(
    double value, double minimum, double maximum) const
{
    const int r = ScaleToMidi(value, minimum, maximum, kMidiDataMax);
    if (!Holds(r))
        return std::nullopt;
    const std::uint8_t status = 0x90 | SendChannel();
    // A tone key sends the value as the note at velocity 64; other key types send note 64 with the
    // value as the velocity.
    return Type == TnblKeyType::Tone ? PackMidi(status, r, 64) : PackMidi(status, 64, r);
}

} // namespace nd
