// TMIDIShortEvent: a short MIDI message packed into 32 bits (status byte in bits 0-7, first data
// byte in bits 8-15, second in 16-23), and the small facts about status bytes the ports need.
// Thread: any; plain functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nd {

using TMIDIShortEvent = std::uint32_t;

inline constexpr std::uint8_t kMidiSysExStart = 0xF0;
inline constexpr std::uint8_t kMidiSysExEnd = 0xF7;
inline constexpr std::uint8_t kMidiTimingClock = 0xF8;
inline constexpr std::uint8_t kMidiActiveSensing = 0xFE;
// The longest system-exclusive block one send takes.
inline constexpr std::size_t kMidiLongMessageMaxBytes = 65535;

constexpr TMIDIShortEvent PackShortEvent(
    std::uint8_t status, std::uint8_t data1 = 0, std::uint8_t data2 = 0) noexcept
{
    return TMIDIShortEvent { status } | (TMIDIShortEvent { data1 } << 8)
        | (TMIDIShortEvent { data2 } << 16);
}
constexpr std::uint8_t ShortEventStatus(TMIDIShortEvent e) noexcept { return e & 0xFF; }
constexpr std::uint8_t ShortEventData1(TMIDIShortEvent e) noexcept { return (e >> 8) & 0xFF; }
constexpr std::uint8_t ShortEventData2(TMIDIShortEvent e) noexcept { return (e >> 16) & 0xFF; }

// How many bytes a message with this status byte has on the wire: 3 for notes, controllers,
// key aftertouch, pitch bend and song position; 2 for program change, channel aftertouch, MTC
// quarter frame and song select; 1 for the other system bytes; 0 for data bytes and the start
// of a system-exclusive block, which are no short message.
constexpr std::size_t ShortMessageLength(std::uint8_t status) noexcept
{
    if (status < 0x80 || status == kMidiSysExStart)
        return 0;
    if (status < 0xF0) {
        const std::uint8_t kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    }
    if (status == 0xF1 || status == 0xF3)
        return 2;
    return status == 0xF2 ? 3 : 1;
}

} // namespace nd
