/*
 * Routes incoming short MIDI messages to the mapping's entries. Handle splits the status into kind
 * and channel, masks the data bytes, and hands the message to the key, encoder or controller pass.
 * Each pass calls the target's ApplyEntry for every entry that matches. Each controller's last
 * value lives in an atomic array beside the mapping, so the const Handle can update it and encoder
 * steps go on from the last absolute value.
 */
#include "app/MidiInputMapping.h"

#include <cmath>

namespace nd {

MidiInputMapping::MidiInputMapping(TnblMidiContainer mapping)
    : mapping_(std::move(mapping))
    , lastValues_(std::make_unique<std::atomic<std::int32_t>[]>(mapping_.Controllers.size()))
{
    for (std::size_t i = 0; i < mapping_.Controllers.size(); ++i)
        SetLastValue(i, mapping_.Controllers[i].LastValue);
}

void MidiInputMapping::Handle(TMIDIShortEvent event, bool incDec, MidiApplyTarget& target) const
{
    const int status = ShortEventStatus(event);
    const int channel = status & 0x0F;
    // Data bytes are 7 bits on the wire; a host may hand over anything.
    const int d1 = ShortEventData1(event) & 0x7F;
    const int d2 = ShortEventData2(event) & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        HandleKeys(false, channel, d1, d2, target);
        break;
    case 0x90:
        HandleKeys(true, channel, d1, d2, target);
        break;
    case 0xB0:
        // Increment and decrement steps run before the plain controller pass, so one control
        // change can feed both.
        if (incDec)
            StepEncoders(channel, d1, d2, target);
        HandleControllers(TnblControllerType::Controller, channel, d1, d2, target);
        break;
    case 0xC0:
        HandleControllers(TnblControllerType::ProgramChange, channel, d1, d2, target);
        break;
    case 0xD0:
        HandleControllers(TnblControllerType::ChannelAftertouch, channel, d1, d2, target);
        break;
    case 0xE0:
        HandleControllers(TnblControllerType::PitchBend, channel, d1, d2, target);
        break;
    default:
        break;
    }
}

void MidiInputMapping::HandleControllers(
    TnblControllerType type, int channel, int d1, int d2, MidiApplyTarget& target) const
{
    for (std::size_t i = 0; i < mapping_.Controllers.size(); ++i) {
        const TnblMidiController& c = mapping_.Controllers[i];
        if (c.Type != type || !c.Receive || !c.MatchesChannel(channel))
            continue;
        switch (type) {
        case TnblControllerType::Controller:
            // For a control change d1 is the controller number and d2 its value.
            if (d1 != c.ControlNumber)
                continue;
            SetLastValue(i, d2);
            target.ApplyEntry(c, d2, false);
            break;
        case TnblControllerType::PitchBend: {
            // 14 bits onto 0 .. 127: the centre (8192) lands at about 63.5.
            const double x = (d2 * 128 + d1) / 129.0;
            SetLastValue(i, static_cast<std::int32_t>(std::nearbyint(x)));
            target.ApplyEntry(c, x, false);
            break;
        }
        case TnblControllerType::ChannelAftertouch:
        case TnblControllerType::ProgramChange:
            // These messages carry one data byte, so d1 is the value.
            SetLastValue(i, d1);
            target.ApplyEntry(c, d1, false);
            break;
        }
    }
}

void MidiInputMapping::StepEncoders(int channel, int d1, int d2, MidiApplyTarget& target) const
{
    // Only the increment and decrement controllers step; their d2 names the control number to
    // move.
    if (d1 != kMidiDataIncrement && d1 != kMidiDataDecrement)
        return;
    const int step = d1 == kMidiDataIncrement ? 1 : -1;
    for (std::size_t i = 0; i < mapping_.Controllers.size(); ++i) {
        const TnblMidiController& c = mapping_.Controllers[i];
        if (c.Type != TnblControllerType::Controller || !c.Receive || !c.MatchesChannel(channel)
            || c.ControlNumber != d2)
            continue;
        // No limit: the curve is flat beyond its ends.
        const std::int32_t value = LastValue(i) + step;
        SetLastValue(i, value);
        // The third argument is true only for these steps; the other passes give false.
        target.ApplyEntry(c, value, true);
    }
}

void MidiInputMapping::HandleKeys(
    bool noteOn, int channel, int d1, int d2, MidiApplyTarget& target) const
{
    for (const TnblMidiKey& k : mapping_.Keys) {
        if (!k.Receive || !k.MatchesChannel(channel) || !k.Holds(d1))
            continue;
        if (k.Type == TnblKeyType::Tone) {
            // A note on with velocity 0, like a note off, does not move a Tone entry.
            if (noteOn && d2 != 0)
                target.ApplyEntry(k, d1, false);
        } else {
            // Velocity entries take the velocity on note on and 0 on note off.
            target.ApplyEntry(k, noteOn ? d2 : 0, false);
        }
    }
}

} // namespace nd
