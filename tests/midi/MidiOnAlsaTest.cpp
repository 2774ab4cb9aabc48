// The ALSA sequencer back end, as the machine has it: where the sequencer is missing (a
// container without the snd-seq module) the ports answer with the missing-system code and open
// nothing; where it is there, a message goes from the program's own output port to an input
// opened on it.
#include "MidiTestKit.h"

#include "midi/MidiResultCodes.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace nd::test {
namespace {

    TEST(MidiOnAlsa, portsOpenAndCarryAMessageOrSayTheSequencerIsMissing)
    {
        const bool sequencer = ::access("/dev/snd/seq", R_OK | W_OK) == 0;
        TzmDXMidiOut out(nullptr);
        out.SetzmDXMidiApi(MidiApi::AlsaSequencer);
        out.SetzmDXDeviceID(-1);
        TzmDXMidiIn in(nullptr);
        in.SetzmDXMidiApi(MidiApi::AlsaSequencer);
        in.SelectStoredPort(std::string(kMidiOwnOutputName) + ":out", 0);
        if (!sequencer) {
            EXPECT_FALSE(out.OpenDevice());
            EXPECT_EQ(out.LastResult(), kMidiErrorNoDriver);
            in.OpenDevice();
            EXPECT_FALSE(in.IsOpen());
            EXPECT_EQ(in.zmDXError(), kMidiErrorNoDriver);
            EXPECT_TRUE(in.PortNames().empty());
            return;
        }
        ASSERT_TRUE(out.OpenDevice()) << MidiErrorText(out.LastResult());
        ReceivedShortEvents received;
        in.OnzmDXMidiInput = [&](TMIDIShortEvent e) { received.Add(e); };
        in.OpenDevice();
        ASSERT_TRUE(in.IsOpen()) << MidiErrorText(in.zmDXError());
        in.StartInput();
        out.SendShortMessage(PackShortEvent(0x92, 0x30, 0x40));
        ASSERT_TRUE(WaitUntil([&] { return received.Count() > 0; }));
        EXPECT_EQ(received.Events()[0], PackShortEvent(0x92, 0x30, 0x40));
    }

} // namespace
} // namespace nd::test
