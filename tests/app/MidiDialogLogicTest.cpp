// The MIDI dialog without its window: grid texts, editing rules, Learn, and Apply putting the
// edited mapping and the chosen ports in force.
#include "app/MidiDialogLogic.h"
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXStreamSave.h"
#include "midi/FakeMidiPortSystem.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    using Rows = std::vector<std::vector<std::string>>;

    // Builds one controller left at its defaults, one pitch-bend controller that only receives and
    // has an inverted curve, and one key group with both switches off, then compares every cell of
    // both grids.
    TEST(MidiDialogLogic, GridsNameEachEntrysSwitchesChannelNumberActionAndCurve)
    {
        // Left at its defaults, this entry shows the receive-and-send text, the all-channels text
        // for channel 0, control number 7 and the reset text for its curve, as the first expected
        // row shows.
        TnblMidiController volume;
        volume.Action = 31;
        TnblMidiController bend;
        bend.Type = TnblControllerType::PitchBend;
        bend.ControlNumber = 0;
        bend.Channel = 3;
        bend.Send = false;
        bend.Action = 40;
        bend.Map = InvertedMidiMap();
        TnblMidiKey key;
        key.Receive = false;
        key.Send = false;
        key.Action = 83; // a name with its trailing blank
        key.From = 36;
        key.To = 48;
        key.Map = { { 0, 0 }, { 64, 100 }, { 127, 0 } };

        // Both scoped guards are declared before the form, so they are destroyed after it, because
        // locals go in reverse order.
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed(&gui);
        FakeMidiWorld world;
        FakeMidiScope scope(world);
        TfMidi form;
        form.SetMapping({ { volume, bend }, { key } });
        MidiDialogLogic dialog(form);
        // The pitch-bend row shows a dash in place of its ControlNumber of 0; with Send off and
        // Receive on, its first cell is the receive-only text.
        EXPECT_EQ(dialog.ControllerRows(),
            (Rows { { LangText("nbl_MidiListRSEnable"), "Controller",
                        LangText("nbl_MidiListChannelAll"), "7", "OutL Vol",
                        LangText("nbl_MidiListGridReset") },
                { LangText("nbl_MidiListREnable"), "Pitch Bend", "3", "-", "Feed Send to",
                    LangText("nbl_MidiListGridInvert") } }));
        // A curve that is neither the default nor the inverted one is shown as the points text
        // plus its point count, here 3.
        EXPECT_EQ(dialog.KeyRows(),
            (Rows { { "", "Tone", LangText("nbl_MidiListChannelAll"), "36", "48",
                "Direct Vol Ch. 3 ", LangText("nbl_MidiListGridPoints") + "3" } }));
        // Mapping() returns a reference the dialog reads back, so clearing its keys in place
        // changes KeyRows; an empty key list still gives one row of seven empty cells.
        dialog.Mapping().Keys.clear();
        EXPECT_EQ(dialog.KeyRows(), Rows(1, std::vector<std::string>(7))) << "one blank row";
    }

    TEST(MidiDialogLogic, LearnTakesTheKindChannelAndNumberOfTheLastMessage)
    {
        // Each case gives a message, the entry's channel before learning, whether it is learnt,
        // and the type, channel and number expected afterwards.
        struct Case {
            TMIDIShortEvent event;
            int channelBefore;
            bool learnt;
            TnblControllerType type;
            int channel;
            int number;
        };
        using T = TnblControllerType;
        // Traced: 0xB4 carries channel nibble 4 and is learnt as channel 5, 0xDF as 16; a program
        // change sets number 0 whatever its data byte; a note-on or 0xF8 is refused and leaves the
        // defaults, Controller and number 7.
        const Case cases[] = {
            { PackShortEvent(0xB4, 11, 99), 1, true, T::Controller, 5, 11 },
            { PackShortEvent(0xB4, 11, 99), 0, true, T::Controller, 0, 11 }, // all stays all
            { PackShortEvent(0xC0, 5), 9, true, T::ProgramChange, 1, 0 },
            { PackShortEvent(0xDF, 5), 2, true, T::ChannelAftertouch, 16, 0 },
            { PackShortEvent(0xE1, 0, 64), 2, true, T::PitchBend, 2, 0 },
            { PackShortEvent(0x90, 60, 64), 2, false, T::Controller, 2, 7 },
            { PackShortEvent(0xF8), 2, false, T::Controller, 2, 7 },
        };
        for (const Case& c : cases) {
            // A fresh entry per case, so a refused message is checked against the defaults rather
            // than the previous case's result.
            TnblMidiController entry;
            entry.Channel = c.channelBefore;
            EXPECT_EQ(MidiDialogLogic::LearnController(entry, c.event), c.learnt) << c.event;
            EXPECT_EQ(entry.Type, c.type) << c.event;
            EXPECT_EQ(entry.Channel, c.channel) << c.event;
            EXPECT_EQ(entry.ControlNumber, c.number) << c.event;
        }

        TnblMidiKey key;
        key.Channel = 1;
        key.From = 20;
        key.To = 30;
        // A controller message is not a key, so the group keeps 20 to 30 on channel 1.
        EXPECT_FALSE(MidiDialogLogic::LearnKeyFrom(key, PackShortEvent(0xB0, 40, 1)));
        // Channel nibble 2 becomes channel 3; From 40 lies above the old To of 30, so To is lifted
        // to 40.
        EXPECT_TRUE(MidiDialogLogic::LearnKeyFrom(key, PackShortEvent(0x92, 40, 1)));
        EXPECT_EQ(key.Channel, 3);
        EXPECT_EQ(key.From, 40);
        EXPECT_EQ(key.To, 40) << "to follows from up";
        // A note-off is learnt as well; To 10 now lies below From 40, so From drops to 10.
        EXPECT_TRUE(MidiDialogLogic::LearnKeyTo(key, PackShortEvent(0x80, 10, 0)));
        EXPECT_EQ(key.To, 10);
        EXPECT_EQ(key.From, 10) << "from follows to down";
    }

    TEST(MidiDialogLogic, ApplyPutsTheMappingAndThePortsInForceAndMarksTheSheet)
    {
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed(&gui);
        FakeMidiWorld world;
        world.inputs = { "Keys", "Pads" };
        world.outputs = { "Faders" };
        FakeMidiScope scope(world);
        RecordingDialogs dialogs;
        TfMidi form;
        MidiDialogLogic dialog(form);
        // Index 0 of each list is the no-device entry; the output list also holds
        // kMidiOwnOutputName at 1, so Faders sits at index 2.
        EXPECT_EQ(dialog.InputPorts(),
            (std::vector<std::string> { LangText("nbl_MidiDeviceNo"), "Keys", "Pads" }));
        EXPECT_EQ(dialog.OutputPorts(),
            (std::vector<std::string> {
                LangText("nbl_MidiDeviceNo"), kMidiOwnOutputName, "Faders" }));
        EXPECT_EQ(dialog.inputIndex, 0) << "no port in the options";
        EXPECT_EQ(dialog.outputIndex, 0);

        dialog.Mapping().Controllers.emplace_back();
        MidiDialogLogic::SetType(
            dialog.Mapping().Controllers.back(), TnblControllerType::PitchBend);
        // Switching the type to pitch bend resets the control number from its default 7 to 0.
        EXPECT_EQ(dialog.Mapping().Controllers.back().ControlNumber, 0);
        // Input index 2 is Pads, stored as device 1; output index 2 is Faders, stored as 0, the
        // fake world's first output.
        dialog.inputIndex = 2;
        dialog.outputIndex = 2;
        dialog.thru = true;
        dialog.page = MidiDialogLogic::Page::Controllers;
        // The modified flag is cleared first, so the later check shows that Apply set it.
        form.Save().SetzmModified(false);
        dialog.Apply();
        EXPECT_EQ(form.Mapping(), dialog.Mapping());
        EXPECT_EQ(form.Opt().zmMidiDeviceIn(), 1);
        EXPECT_EQ(form.Opt().zmMidiDeviceInName(), "Pads");
        EXPECT_EQ(form.Opt().zmMidiDeviceOut(), 0);
        EXPECT_TRUE(form.MidiIn().IsOpen());
        EXPECT_TRUE(form.MidiOut().IsOpen());
        EXPECT_TRUE(form.Opt().zmMidiThru());
        // The Controllers page is stored as dialog index 2.
        EXPECT_EQ(form.Opt().zmDialogIndexMidi(), 2);
        EXPECT_TRUE(form.Save().zmModified());
        EXPECT_TRUE(dialogs.Errors().empty());

        MidiDialogLogic again(form);
        // Input index 0 stores device -2, which is no port number, and the input ends up closed.
        again.inputIndex = 0; // "no port" closes the input
        again.Apply();
        EXPECT_EQ(form.Opt().zmMidiDeviceIn(), -2);
        EXPECT_FALSE(form.MidiIn().IsOpen());
    }

} // namespace
} // namespace nd::test
