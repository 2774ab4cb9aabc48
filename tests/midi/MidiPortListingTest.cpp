/*
 * Checks the listing text printed for a port system. Each direction gets a heading with the API's
 * name, ports are numbered from 0 in list order, and an empty list shows "(no ports)". When
 * listing fails, the system's reason appears under both headings.
 */
#include "FakeMidiPortSystem.h"

#include "platform/rtmidi/MidiPortListing.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(MidiPortListing, portsAreNumberedAsTheOptionsTakeThemAndAnAbsentSystemSaysWhy)
    {
        FakeMidiWorld world;
        world.inputs = { "Keys:out", "Faders:out" };
        FakeMidiPortSystem jack(world, MidiApi::JackMidi);
        EXPECT_EQ(MidiPortListing(jack),
            "MIDI inputs (JACK MIDI):\n  0: Keys:out\n  1: Faders:out\n"
            "MIDI outputs (JACK MIDI):\n  (no ports)\n");
        world.listStatus = MidiStatus::NoSystem;
        FakeMidiPortSystem alsa(world, MidiApi::AlsaSequencer);
        EXPECT_EQ(MidiPortListing(alsa),
            "MIDI inputs (ALSA sequencer):\n  (not available: the fake system is down)\n"
            "MIDI outputs (ALSA sequencer):\n  (not available: the fake system is down)\n");
    }

} // namespace
} // namespace nd::test
