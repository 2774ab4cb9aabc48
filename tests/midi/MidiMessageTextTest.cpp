/*
 * Checks the pure MIDI helpers against fixed tables. It covers the text of each short event by its
 * status, the wire length of a status byte, how MidiEventRing fills and in what order it empties,
 * the mapping of statuses to result codes and of codes to language texts, and the trimming of
 * sequencer numbers from port names. Each table pairs an input with the exact expected output.
 */
#include "midi/MidiEventRing.h"
#include "midi/MidiResultCodes.h"
#include "midi/TzmDXMidiIn.h"
#include "platform/rtmidi/RtMidiPortSystem.h"
#include "support/LanguageTables.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(MidiShortEventText, eachStatusGetsItsNameAndItsBytes)
    {
        // Taken from the language table, so the expectation follows whatever translation is
        // loaded.
        const std::string unrecognized = LangText("CDX_UnrecognizedMIDIEvent");
        // The status byte picks the name and how many data bytes are printed, so C5 0A 33 prints
        // as Program Change C5 0A with the 33 dropped. F0, a bare data byte 7F and the empty event
        // 0 get no name.
        const std::vector<std::pair<TMIDIShortEvent, std::string>> cases {
            { PackShortEvent(0x90, 0x40, 0x64), "Note On 90 40 64" },
            { PackShortEvent(0x8F, 0x01, 0x7F), "Note Off 8F 01 7F" },
            { PackShortEvent(0xA2, 0x3C, 0x10), "Key Aftertouch A2 3C 10" },
            { PackShortEvent(0xB0, 0x07, 0x00), "Control Change B0 07 00" },
            { PackShortEvent(0xC5, 0x0A, 0x33), "Program Change C5 0A" },
            { PackShortEvent(0xD0, 0x7F), "Channel Aftertouch D0 7F" },
            { PackShortEvent(0xE1, 0x00, 0x40), "Pitch Bend E1 00 40" },
            { PackShortEvent(0xF1, 0x21), "MTC Quarter Frame F1 21" },
            { PackShortEvent(0xF2, 0x01, 0x02), "Song Position Pointer F2 01 02" },
            { PackShortEvent(0xF3, 0x05), "Song Select F3 05" },
            { PackShortEvent(0xF4), "Undefined F4" },
            { PackShortEvent(0xF6), "Tune Request F6" },
            { PackShortEvent(0xF8), "Timing Clock F8" },
            { PackShortEvent(0xFA), "Start FA" },
            { PackShortEvent(0xFE), "Active Sensing FE" },
            { PackShortEvent(0xFF), "System Reset FF" },
            { PackShortEvent(0xF0, 0x01), unrecognized },
            { PackShortEvent(0x7F, 0x01, 0x02), unrecognized },
            { 0, unrecognized },
        };
        for (const auto& [event, text] : cases)
            EXPECT_EQ(TzmDXMidiIn::FormatShortEvent(event), text) << std::hex << event;
    }

    TEST(MidiShortEventText, theWireLengthFollowsTheStatus)
    {
        // Channel messages take 3 bytes, except C0 to DF, which take 2. F1 and F3 take 2, F2 takes
        // 3, and F6 and the real-time bytes take 1. A system-exclusive start and a data byte
        // answer 0.
        const std::vector<std::pair<std::uint8_t, std::size_t>> cases { { 0x90, 3 }, { 0xB7, 3 },
            { 0xE0, 3 }, { 0xC0, 2 }, { 0xDF, 2 }, { 0xF1, 2 }, { 0xF3, 2 }, { 0xF2, 3 },
            { 0xF6, 1 }, { 0xF8, 1 }, { 0xFF, 1 }, { 0xF0, 0 }, { 0x40, 0 } };
        for (const auto& [status, length] : cases)
            EXPECT_EQ(ShortMessageLength(status), length) << std::hex << int(status);
    }

    TEST(MidiEventRing, aRingOfSixteenTakesSixteenAndSaysWhenItFilled)
    {
        // With sixteen slots, the push that takes the last free slot still stores its event but
        // returns false. A push into the full ring is dropped, and takes come back oldest first,
        // with timeMs serving as the sequence tag.
        MidiEventRing ring(16);
        for (std::uint32_t i = 1; i <= 15; ++i)
            EXPECT_TRUE(ring.PushEvent({ i, 0, 0, 0 })) << i;
        EXPECT_FALSE(ring.PushEvent({ 16, 0, 0, 0 })) << "the 16th fills the ring";
        EXPECT_FALSE(ring.PushEvent({ 17, 0, 0, 0 })) << "the 17th is dropped";
        EXPECT_EQ(ring.Count(), 16u);
        MidiEventItem item;
        for (std::uint32_t i = 1; i <= 16; ++i) {
            ASSERT_TRUE(ring.TakeEvent(item));
            EXPECT_EQ(item.timeMs, i);
        }
        EXPECT_FALSE(ring.TakeEvent(item));
    }

    TEST(MidiResultCodes, everyCodeHasItsLanguageTextAndOthersTheOutOfRangeText)
    {
        const std::vector<std::pair<MidiStatus, std::uint32_t>> statuses {
            { MidiStatus::Ok, kMidiNoError }, { MidiStatus::NoSystem, kMidiErrorNoDriver },
            { MidiStatus::NoSuchPort, kMidiErrorNoDevice },
            { MidiStatus::OpenFailed, kMidiErrorAllocated },
            { MidiStatus::NotReady, kMidiErrorNotReady },
            { MidiStatus::SendFailed, kMidiErrorRefused }
        };
        for (const auto& [status, code] : statuses)
            EXPECT_EQ(MidiResultCode(status), code);
        // Codes without their own key, here 0 and 99, fall back to the out-of-range text.
        const std::vector<std::pair<std::uint32_t, const char*>> texts {
            { kMidiErrorBadDeviceId, "CDX_MidiErrorBadDeviceID" },
            { kMidiErrorAllocated, "CDX_MidiErrorAllocated" },
            { kMidiErrorNoDriver, "CDX_MidiErrorNoDriver" },
            { kMidiErrorNoMemory, "CDX_MidiErrorNoMemory" },
            { kMidiErrorInvalidMessage, "CDX_MidiErrorInvalidMessage" },
            { kMidiErrorRefused, "CDX_MidiErrorRefused" },
            { kMidiErrorNotReady, "CDX_MidiErrorNotReady" },
            { kMidiErrorNoDevice, "CDX_MidiErrorNoDevice" },
            { 0, "CDX_MidiErrorOutOfRange" },
            { 99, "CDX_MidiErrorOutOfRange" },
        };
        for (const auto& [code, key] : texts)
            EXPECT_EQ(TzmDXMidiIn::ErrorText(code), LangText(key)) << code;
        // Without this check, a language table that gave both keys one text would let the fallback
        // rows pass for any answer.
        EXPECT_NE(LangText("CDX_MidiErrorNoDevice"), LangText("CDX_MidiErrorOutOfRange"));
    }

    TEST(StablePortName, theSequencersClientAndPortNumbersAreDroppedAndNothingElse)
    {
        // Only a trailing client:port pair after a space is dropped. A name whose colon lacks
        // either number, or that has no space before the numbers, comes back unchanged.
        const std::vector<std::pair<std::string, std::string>> cases {
            { "Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0" },
            { "nanoKONTROL2:nanoKONTROL2 MIDI 1 24:0", "nanoKONTROL2:nanoKONTROL2 MIDI 1" },
            { "a2j:Keys [20] (capture): out", "a2j:Keys [20] (capture): out" },
            { "sender:out", "sender:out" },
            { "Port 14:", "Port 14:" },
            { "Port :0", "Port :0" },
            { "14:0", "14:0" },
            { "", "" },
        };
        for (const auto& [raw, stable] : cases)
            EXPECT_EQ(StablePortName(raw), stable) << raw;
    }

} // namespace
} // namespace nd::test
