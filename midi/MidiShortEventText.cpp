// FormatShortEvent: the readable line of a short message the MIDI dialog shows.
#include "midi/TzmDXMidiIn.h"

#include "support/LanguageTables.h"

#include <array>
#include <cstdio>

namespace nd {

namespace midishorteventtext {

    // Indexed by the high nibble minus 8, so 0x80 is Note Off and 0xE0 is Pitch Bend.
    constexpr std::array<const char*, 7> kChannelNames { "Note Off", "Note On", "Key Aftertouch",
        "Control Change", "Program Change", "Channel Aftertouch", "Pitch Bend" };
    // Indexed by the low nibble of a system status: 0xF8 gives Timing Clock, 0xFF gives System
    // Reset.
    constexpr std::array<const char*, 16> kSystemNames { "System Exclusive", "MTC Quarter Frame",
        "Song Position Pointer", "Song Select", "Undefined", "Undefined", "Tune Request",
        "System Exclusive End", "Timing Clock", "Undefined", "Start", "Continue", "Stop",
        "Undefined", "Active Sensing", "System Reset" };

    // Appends each byte as two upper-case hex digits: Line("Note On", {0x90, 0x3C, 0x64}) gives
    // "Note On 90 3C 64".
    std::string Line(const char* name, std::initializer_list<unsigned> bytes)
    {
        std::string text = name;
        // Room for a space, two hex digits and the terminating zero.
        char hex[4];
        for (unsigned b : bytes) {
            std::snprintf(hex, sizeof hex, " %2.2X", b & 0xFF);
            text += hex;
        }
        return text;
    }

} // namespace midishorteventtext

std::string TzmDXMidiIn::FormatShortEvent(TMIDIShortEvent shortEvent)
{
    using namespace midishorteventtext;
    const unsigned s = ShortEventStatus(shortEvent);
    const unsigned d1 = ShortEventData1(shortEvent);
    const unsigned d2 = ShortEventData2(shortEvent);
    if (s >= 0x80 && s < 0xF0) {
        const char* name = kChannelNames[(s >> 4) - 8];
        const unsigned kind = s & 0xF0;
        // Program change and channel aftertouch show one data byte and the other channel messages
        // show two, as ShortMessageLength counts them.
        return kind == 0xC0 || kind == 0xD0 ? Line(name, { s, d1 }) : Line(name, { s, d1, d2 });
    }
    // 0xF0 is left out here, so it falls to the unrecognized text, as data bytes below 0x80 do.
    if (s > 0xF0) {
        const char* name = kSystemNames[s & 0x0F];
        if (s == 0xF1 || s == 0xF3)
            return Line(name, { s, d1 });
        if (s == 0xF2)
            return Line(name, { s, d1, d2 });
        return Line(name, { s });
    }
    return LangText("CDX_UnrecognizedMIDIEvent");
}

} // namespace nd
