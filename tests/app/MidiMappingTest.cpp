// The MIDI mapping's arithmetic: curves, the feedback messages built from parameter values, and
// which entries an incoming message moves with what value.
#include "app/ActionTable.h"
#include "app/MidiInputMapping.h"
#include "app/TnblMidiObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nd::test {
namespace {

    // A curve, an input on the 0..127 scale (fractions allowed) and the percentage expected from
    // it.
    struct CurveCase {
        TnblMidiMapSet map;
        double x;
        double percent;
    };

    TEST(MidiMapping, CurvesAreFlatOutsideTheirEndsAndLinearBetweenPoints)
    {
        const TnblMidiMapSet peak { { 0, 0 }, { 64, 100 }, { 127, 0 } };
        // Traced on the peak: 32 is halfway from (0,0) to (64,100), giving 50; 95.5 is halfway
        // from 64 to 127, since 31.5 of 63, giving 50 on the way down. The default map gives x /
        // 127 * 100.
        const CurveCase cases[] = {
            { DefaultMidiMap(), 0, 0 }, { DefaultMidiMap(), 127, 100 },
            { DefaultMidiMap(), 8192 / 129.0,
                8192 / 129.0 / 127 * 100 }, // pitch bend centre: ~50 %
            { InvertedMidiMap(), 0, 100 }, { InvertedMidiMap(), 127, 0 }, { peak, 64, 100 },
            { peak, 32, 50 }, { peak, 95.5, 50 },
            { DefaultMidiMap(), -5, 0 }, // a decrement beyond the first point
            { DefaultMidiMap(), 140, 100 }, // an increment beyond the last
            { { { 20, 30 }, { 100, 70 } }, 10, 30 }, { { { 20, 30 }, { 100, 70 } }, 110, 70 },
            { { { 50, 40 } }, 0, 40 }, // a single point is flat
            { {}, 64, 0 }, // no point at all reads nothing
        };
        // The tolerance absorbs rounding in the fractional pitch-bend input.
        for (const CurveCase& c : cases)
            EXPECT_NEAR(MidiCurveValue(c.map, c.x), c.percent, 1e-9)
                << "x " << c.x << " on " << c.map.size() << " points";
    }

    // A row's type and channel, the parameter value with the row's minimum and maximum, the
    // expected message, and the last value MakeMessage writes back.
    struct ControllerFeedbackCase {
        TnblControllerType type;
        int channel;
        double value;
        double minimum;
        double maximum;
        TMIDIShortEvent message;
        int lastValue;
    };

    TEST(MidiMapping, ControllerFeedbackIsClampedToTheRowAndMaskedToSevenBits)
    {
        using T = TnblControllerType;
        // Traced: -20 is halfway along -60..20, giving 63.5 of 127, sent as 64; channels 0 and 1
        // both use nibble 0 and 16 uses 0xF; pitch bend 0.5 of 0..1 gives 8192, split into low
        // byte 0 and high byte 64; an equal minimum and maximum, or NaN, send 0.
        const ControllerFeedbackCase cases[] = {
            { T::Controller, 1, 20, -60, 20, PackMidi(0xB0, 7, 127), 127 },
            { T::Controller, 1, -60, -60, 20, PackMidi(0xB0, 7, 0), 0 },
            // A muted level lies far below the row: it sends 0, never a negative byte.
            { T::Controller, 1, -192, -60, 20, 0x000007B0, 0 },
            { T::Controller, 16, 40, -60, 20, PackMidi(0xBF, 7, 127), 127 },
            { T::Controller, 0, -20, -60, 20, PackMidi(0xB0, 7, 64), 64 }, // 63.5: ties to even
            { T::PitchBend, 3, 0.5, 0, 1, PackMidi(0xE2, 0, 64), 8192 },
            { T::PitchBend, 3, 1, 0, 1, PackMidi(0xE2, 0x7F, 0x7F), 16383 },
            { T::PitchBend, 3, -7, 0, 1, PackMidi(0xE2, 0, 0), 0 },
            { T::ChannelAftertouch, 2, 1, 0, 2, PackMidi(0xD1, 64, 0), 64 },
            { T::ProgramChange, 0, 1e300, 0, 1, PackMidi(0xC0, 127, 0), 127 },
            { T::Controller, 1, 5, 3, 3, PackMidi(0xB0, 7, 0), 0 }, // an empty row
            { T::Controller, 1, std::nan(""), 0, 1, PackMidi(0xB0, 7, 0), 0 },
        };
        for (const ControllerFeedbackCase& c : cases) {
            TnblMidiController controller;
            controller.Type = c.type;
            controller.Channel = c.channel;
            // last starts at -1, so each case shows MakeMessage writes it.
            int last = -1;
            EXPECT_EQ(controller.MakeMessage(c.value, c.minimum, c.maximum, last), c.message)
                << "value " << c.value << " type " << int(c.type);
            EXPECT_EQ(last, c.lastValue) << "value " << c.value;
        }
    }

    TEST(MidiMapping, AControlNumberBeyondSevenBitsCannotSpillIntoTheValueByte)
    {
        TnblMidiController controller;
        // Only the low seven bits, 0x7F, reach the number byte, and the value byte stays 0.
        controller.ControlNumber = 0x1FF;
        int last = 0;
        EXPECT_EQ(controller.MakeMessage(0, 0, 1, last), PackMidi(0xB0, 0x7F, 0));
    }

    struct KeyFeedbackCase {
        TnblKeyType type;
        int from;
        int to;
        double value;
        std::optional<TMIDIShortEvent> message;
    };

    TEST(MidiMapping, KeyGroupFeedbackIsANoteInsideTheGroupAndNothingOutside)
    {
        using T = TnblKeyType;
        // A tone group sends the value as the note, clamped to 0..127, with velocity 64, and only
        // within From..To; a velocity group sends note 64 with the value as velocity, clamped to
        // 127.
        const KeyFeedbackCase cases[] = {
            { T::Tone, 0, 127, 127, PackMidi(0x90, 127, 64) },
            { T::Tone, 36, 48, 40, PackMidi(0x90, 40, 64) },
            { T::Tone, 36, 48, 50, std::nullopt },
            { T::Tone, 36, 48, -1000, std::nullopt }, // clamps to key 0, outside the group
            { T::Velocity, 0, 127, 100, PackMidi(0x90, 64, 100) },
            { T::Velocity, 0, 127, 900, PackMidi(0x90, 64, 127) },
        };
        for (const KeyFeedbackCase& c : cases) {
            TnblMidiKey key;
            key.Type = c.type;
            key.From = c.from;
            key.To = c.to;
            EXPECT_EQ(key.MakeMessage(c.value, 0, 127), c.message) << "value " << c.value;
        }
    }

    // One ApplyEntry call as recorded: the entry's action, the value passed and whether it came
    // from an increment or decrement.
    struct Applied {
        std::uint8_t action;
        double x;
        bool byEncoder;
        bool operator==(const Applied&) const = default;
    };

    class RecordingTarget : public MidiApplyTarget {
    public:
        void ApplyEntry(const TnblMidiObject& entry, double x, bool byEncoder) override
        {
            applied.push_back({ entry.Action, x, byEncoder });
        }
        std::vector<Applied> applied;
    };

    // gtest finds this PrintTo by argument-dependent lookup and uses it to print Applied values in
    // failure messages.
    void PrintTo(const Applied& a, std::ostream* os)
    {
        *os << "{" << int(a.action) << ", " << a.x << (a.byEncoder ? ", encoder}" : "}");
    }

    // Type defaults to a value-initialized TnblControllerType.
    TnblMidiController Controller(
        std::uint8_t action, int channel, int number, TnblControllerType type = {})
    {
        TnblMidiController c;
        c.Action = action;
        c.Channel = channel;
        c.ControlNumber = number;
        c.Type = type;
        return c;
    }

    TnblMidiKey Key(std::uint8_t action, int channel, TnblKeyType type, int from, int to)
    {
        TnblMidiKey k;
        k.Action = action;
        k.Channel = channel;
        k.Type = type;
        k.From = from;
        k.To = to;
        return k;
    }

    // One entry of each kind on its own action number, so the recorded actions say who moved.
    TnblMidiContainer EveryKindOfEntry()
    {
        using T = TnblControllerType;
        TnblMidiContainer m;
        // Channel 0 matches messages on every channel.
        m.Controllers = {
            Controller(31, 0, 7), // every channel
            Controller(32, 2, 7), // channel 2 only
            Controller(33, 1, 10),
            Controller(40, 1, 0, T::PitchBend),
            Controller(43, 0, 0, T::ChannelAftertouch),
            Controller(2, 0, 0, T::ProgramChange),
        };
        // Same number and channel as action 31 but with Receive off, so a message it wrongly heard
        // would show up as action 34.
        m.Controllers.push_back(Controller(34, 0, 7));
        m.Controllers.back().Receive = false;
        m.Keys = {
            Key(kActionWindowsShowHide, 0, TnblKeyType::Tone, 36, 48),
            Key(kActionStartStop, 1, TnblKeyType::Velocity, 60, 60),
        };
        return m;
    }

    struct InputCase {
        const char* what;
        TMIDIShortEvent event;
        std::vector<Applied> applied;
    };

    TEST(MidiMapping, EachMessageMovesTheEntriesOfItsKindChannelAndNumber)
    {
        // Traced: 0xB1 is channel 2, reaching both the all-channels entry 31 and entry 32; pitch
        // bend bytes 0 and 64 make 8192, passed as 8192/129; 0x00FF07B0 carries data bytes 07 and
        // FF, the second masked to 127.
        const InputCase cases[] = {
            { "controller 7, channel 1", PackMidi(0xB0, 7, 100), { { 31, 100, false } } },
            { "controller 7, channel 2", PackMidi(0xB1, 7, 5),
                { { 31, 5, false }, { 32, 5, false } } },
            { "controller 7, channel 16", PackMidi(0xBF, 7, 1), { { 31, 1, false } } },
            { "controller 10", PackMidi(0xB0, 10, 127), { { 33, 127, false } } },
            { "controller 11: nobody", PackMidi(0xB0, 11, 127), {} },
            { "pitch bend centre", PackMidi(0xE0, 0, 64), { { 40, 8192 / 129.0, false } } },
            { "pitch bend on channel 2", PackMidi(0xE1, 0, 64), {} },
            { "channel aftertouch", PackMidi(0xD5, 90, 0), { { 43, 90, false } } },
            { "program change", PackMidi(0xC0, 12, 0), { { 2, 12, false } } },
            { "key aftertouch: ignored", PackMidi(0xA0, 40, 40), {} },
            { "a system message: ignored", 0xF8, {} },
            { "a tone key", PackMidi(0x93, 40, 90), { { kActionWindowsShowHide, 40, false } } },
            { "a tone key's velocity 0", PackMidi(0x93, 40, 0), {} },
            { "a tone key's note off", PackMidi(0x83, 40, 64), {} },
            { "below the tone keys", PackMidi(0x90, 35, 90), {} },
            { "a velocity key", PackMidi(0x90, 60, 99), { { kActionStartStop, 99, false } } },
            { "a velocity key's note off", PackMidi(0x80, 60, 99),
                { { kActionStartStop, 0, false } } },
            { "a velocity key on another channel", PackMidi(0x91, 60, 99), {} },
            { "data bytes beyond 7 bits", 0x00FF07B0u, { { 31, 127, false } } },
        };
        for (const InputCase& c : cases) {
            // A fresh mapping per case, so last values from one case don't carry into the next.
            MidiInputMapping mapping(EveryKindOfEntry());
            RecordingTarget target;
            // The second argument true switches on the increment and decrement handling exercised
            // below.
            mapping.Handle(c.event, true, target);
            EXPECT_EQ(target.applied, c.applied) << c.what;
        }
    }

    TEST(MidiMapping, IncrementsAndDecrementsStepTheNamedControllersWithoutLimit)
    {
        TnblMidiContainer m;
        m.Controllers = { Controller(31, 0, 7), Controller(32, 1, 7), Controller(33, 2, 7),
            Controller(35, 1, 8) };
        MidiInputMapping mapping(std::move(m));
        RecordingTarget target;
        // Sets last value 127 on entries 31 and 32, which both hear controller 7 on channel 1.
        mapping.Handle(PackMidi(0xB0, 7, 127), true, target);
        target.applied.clear();

        // The data byte names the controller number to step; both channel-1 entries on 7 go from
        // 127 to 128, past the 7-bit top.
        mapping.Handle(PackMidi(0xB0, kMidiDataIncrement, 7), true, target);
        const std::vector<Applied> stepped { { 31, 128, true }, { 32, 128, true } };
        EXPECT_EQ(target.applied, stepped);
        EXPECT_EQ(mapping.LastValue(0), 128);
        EXPECT_EQ(mapping.LastValue(2), 0); // channel 2 heard nothing

        target.applied.clear();
        // Three decrements of controller 8 from 0 give -1, -2, -3, each reported as from an
        // encoder.
        for (int i = 0; i < 3; ++i)
            mapping.Handle(PackMidi(0xB0, kMidiDataDecrement, 8), true, target);
        EXPECT_EQ(mapping.LastValue(3), -3);
        ASSERT_EQ(target.applied.size(), 3u);
        EXPECT_EQ(target.applied.back(), (Applied { 35, -3, true }));

        // Switched off, 96 is just another controller number.
        target.applied.clear();
        mapping.Handle(PackMidi(0xB0, kMidiDataIncrement, 7), false, target);
        EXPECT_TRUE(target.applied.empty());
        EXPECT_EQ(mapping.LastValue(0), 128);
    }

    TEST(MidiMapping, ReceivedValuesBecomeTheControllersLastValues)
    {
        TnblMidiContainer m;
        m.Controllers
            = { Controller(31, 0, 7), Controller(40, 0, 0, TnblControllerType::PitchBend) };
        MidiInputMapping mapping(std::move(m));
        RecordingTarget target;
        mapping.Handle(PackMidi(0xB0, 7, 33), true, target);
        // Bytes 0x7F and 0x7F make 16383, and 16383 / 129 = 127, so the pitch-bend entry's last
        // value stays on the 0..127 scale.
        mapping.Handle(PackMidi(0xE0, 0x7F, 0x7F), true, target);
        EXPECT_EQ(mapping.LastValue(0), 33);
        EXPECT_EQ(mapping.LastValue(1), 127);
    }

} // namespace
} // namespace nd::test
