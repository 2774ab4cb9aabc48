// Sliders on a hub: what they send, what they are told and when they apply it (at the next GUI
// tick, muted, the latest value only), in step with a real volume node and with each other, and
// with values posted from another thread while the GUI ticks.
#include "engine/LevelFunctions.h"
#include "nodes/TzmDXTransVol.h"
#include "support/WidgetProbes.h"
#include "visual/TzmDXTrackBarDouble.h"
#include "visual/TzmDXTrackBardB.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

namespace nd::test {
namespace track_bar_messages_test {

    // Quiet NaN, told to the sliders or passed to their setters; every test that uses it expects
    // it to be refused.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    // Builds a message by name, fills all three value fields and broadcasts it to "ALL" with no
    // sender. This is how another part of the program, or another thread, would tell sliders a
    // value. The dB and integer fields default to 0, so a caller fills in only the field that the
    // message name carries.
    void Tell(TzmDXMessager& hub, std::string_view name, double dbl, double dB = 0, int integer = 0)
    {
        TDXMsg msg = MakeMsg(name);
        msg.DblValue = dbl;
        msg.dBValue = dB;
        msg.IntValue = integer;
        // A null sender means SentBy never counts told messages against any slider, so a nonzero
        // count can only come from a slider sending on its own.
        hub.Broadcast(nullptr, "ALL", msg);
    }

    // How many messages of that name the given member sent.
    int SentBy(const MessageRecorder& rec, const Component* sender, std::string_view name)
    {
        // Walks the recorder's message and sender lists in step, pairing each message with the
        // sender at the same index.
        int n = 0;
        for (std::size_t i = 0; i < rec.messages.size(); ++i)
            if (rec.senders[i] == sender && rec.messages[i].Name == name)
                ++n;
        return n;
    }

    // Slider to node is synchronous, node to slider waits for a tick, and neither side answers
    // what it applied, so the pair cannot ping-pong.
    TEST(TrackBarMessages, aLevelSliderAndAVolumeNodeStayInStepBothWaysWithoutEcho)
    {
        Component form(nullptr);
        TzmDXMessager hub(&form);
        TzmDXTransVol vol(&form);
        // The node, the slider and the recorder all hang on the same hub, so the recorder sees
        // every broadcast either of them makes.
        vol.zmDXMessagerLink().SetMessager(&hub);
        TzmDXTrackBardB slider;
        slider.zmDXMessagerLink().SetMessager(&hub);
        MessageRecorder rec(hub);

        // A value set in code counts as a change and goes out at once as one M_VolumedB carrying
        // dBValue -6.
        slider.SetzmDXValuedB(-6);
        EXPECT_EQ(vol.zmDXVolume(), 513) << "the node follows the slider at once";
        EXPECT_EQ(SentBy(rec, &slider, "M_VolumedB"), 1);
        EXPECT_EQ(rec.Named("M_VolumedB").front().dBValue, -6.0);
        EXPECT_EQ(SentBy(rec, &vol, "M_VolumedB"), 0)
            << "the node does not answer what it was told";

        // Cleared so the counts that follow only cover traffic caused by the node's change.
        rec.Clear();
        vol.SetzmDXVolumedB(-20);
        EXPECT_EQ(slider.zmDXValuedB(), -6) << "a told value waits for the tick";
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXValuedB(), -20);
        // On this 80-position scale, -20 dB lands on position 40.
        EXPECT_EQ(slider.zmDXPosition(), 40);
        EXPECT_EQ(SentBy(rec, &slider, "M_VolumedB"), 0)
            << "what the slider applies it never sends";
        // The node still holds the level it set, so the slider applying it sent nothing back that
        // could overwrite it.
        EXPECT_EQ(vol.zmDXVolume(), DbToLevel(1023, -20));
    }

    TEST(TrackBarMessages, severalSlidersOnOneNameFollowEachOther)
    {
        TzmDXMessager hub(nullptr);
        // Default sliders map positions 0 .. 1000 onto values 0 .. 1, so 0.25 sits at 250 and
        // position 600 reads 0.6.
        TzmDXTrackBarDouble a, b, c;
        for (auto* s : { &a, &b, &c })
            s->zmDXMessagerLink().SetMessager(&hub);
        MessageRecorder rec(hub);

        // Only a's change is broadcast; b and c pick it up at the tick.
        a.SetzmDXValueDouble(0.25);
        BroadcastTick(hub);
        for (auto* s : { &b, &c }) {
            EXPECT_EQ(s->zmDXValueDouble(), 0.25);
            EXPECT_EQ(s->zmDXPosition(), 250);
        }
        EXPECT_EQ(rec.Named("M_ValueDouble").size(), 1u) << "only the slider moved sends";

        // Moved by the performer: the value of the new position goes out and the others follow.
        b.SetzmDXPosition(600);
        // The count below rises to two, not four, so neither follower re-sends b's value.
        BroadcastTick(hub);
        EXPECT_EQ(a.zmDXValueDouble(), 0.6);
        EXPECT_EQ(c.zmDXPosition(), 600);
        EXPECT_EQ(rec.Named("M_ValueDouble").size(), 2u);
    }

    TEST(TrackBarMessages, onlyTheLatestValueBeforeATickIsAppliedAndARebindDropsWhatWasTold)
    {
        TzmDXMessager hub(nullptr);
        TzmDXTrackBarDouble slider;
        slider.zmDXMessagerLink().SetMessager(&hub);
        MessageRecorder rec(hub);

        // Two values told before one tick: only the later one may land, the earlier is overwritten
        // while pending.
        Tell(hub, "M_ValueDouble", 0.3);
        Tell(hub, "M_ValueDouble", 0.7);
        // Still the default 0 because nothing is applied before the tick.
        EXPECT_EQ(slider.zmDXValueDouble(), 0.0);
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXValueDouble(), 0.7);
        EXPECT_EQ(SentBy(rec, &slider, "M_ValueDouble"), 0);
        // A second tick with nothing new told must not apply the pending value again.
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXValueDouble(), 0.7) << "a value is applied once";

        // A value is pending under the old name when the slider switches names; the tick must
        // discard it, not apply it under the new one.
        Tell(hub, "M_ValueDouble", 0.1);
        slider.SetzmDXMessageValueDouble("M_DelayTime");
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXValueDouble(), 0.7) << "told under the old name: dropped";
        Tell(hub, "M_DelayTime", 0.2);
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXValueDouble(), 0.2);
    }

    // With a log10 mapping the top position stands for a value below the maximum, yet a value set
    // exactly at the maximum is kept and sent unrounded.
    TEST(TrackBarMessages, aLogarithmicSliderKeepsAndSendsAValueAboveItsTopExactly)
    {
        TzmDXMessager hub(nullptr);
        TzmDXTrackBarDouble slider;
        slider.SetzmDXMinDouble(0.01);
        slider.SetzmDXMaxDouble(30);
        slider.SetzmDXLog10(true);
        slider.zmDXMessagerLink().SetMessager(&hub);
        MessageRecorder rec(hub);

        slider.SetzmDXValueDouble(30);
        EXPECT_EQ(slider.zmDXPosition(), 1000);
        EXPECT_EQ(slider.zmDXValueDouble(), 30.0);
        EXPECT_EQ(rec.Named("M_ValueDouble").back().DblValue, 30.0);
        // The top position's own value is 27.001, so the stored 30 lies above what the thumb
        // shows.
        EXPECT_NEAR(slider.ValueOfPosition(1000), 27.001, 1e-9);

        // Position 0 sends the range's bottom, 0.01.
        slider.SetzmDXPosition(0);
        EXPECT_NEAR(rec.Named("M_ValueDouble").back().DblValue, 0.01, 1e-12);
    }

    TEST(TrackBarMessages, valuesThatAreNoNumbersAreRefusedAndNeverMoveTheThumb)
    {
        TzmDXMessager hub(nullptr);
        TzmDXTrackBarDouble value;
        TzmDXTrackBardB level;
        // The two slider types are walked through their common base so one loop can attach both.
        for (auto* s : std::initializer_list<TzmDXTrackBarIntCustom*> { &value, &level })
            s->zmDXMessagerLink().SetMessager(&hub);
        value.SetzmDXValueDouble(0.5);
        level.SetzmDXValuedB(-10);

        // NaN arrives by message for both kinds, the level one in the dB field, then infinity for
        // the value slider; each is applied at a tick and must be dropped.
        Tell(hub, "M_ValueDouble", kNaN);
        Tell(hub, "M_VolumedB", 0, kNaN);
        BroadcastTick(hub);
        Tell(hub, "M_ValueDouble", std::numeric_limits<double>::infinity());
        BroadcastTick(hub);
        // NaN passed to the scale, the maximum and the dB floor must leave value, position and dB
        // as they were.
        value.SetzmDXScale(kNaN);
        value.SetzmDXMaxDouble(kNaN);
        level.SetzmDXdBMin(kNaN);
        EXPECT_EQ(value.zmDXValueDouble(), 0.5);
        EXPECT_EQ(value.zmDXPosition(), 500);
        EXPECT_EQ(level.zmDXValuedB(), -10);

        // A logarithmic range starting at or below zero still maps every value.
        value.SetzmDXMinDouble(-1);
        // Logarithmic on a range starting at -1: the minimum still maps to position 0, not to a
        // NaN position.
        value.SetzmDXLog10(true);
        value.SetzmDXValueDouble(-1);
        EXPECT_EQ(value.zmDXPosition(), 0);
    }

    TEST(TrackBarMessages, aLevelSliderReadsMuteAtItsBottomAndKeepsItsBoundsApart)
    {
        // A fresh level slider has 80 positions and sits at position 0, value 0, which is shown as
        // "Mute".
        TzmDXTrackBardB level;
        EXPECT_EQ(level.zmDXMax(), 80);
        EXPECT_EQ(level.zmDXPosition(), 0);
        EXPECT_EQ(level.zmDXValue(), 0);
        std::string text;
        level.ValueText(text);
        EXPECT_EQ(text, "Mute");

        // A value of 1023 reads 0 dB.
        level.SetzmDXValue(1023);
        EXPECT_EQ(level.zmDXValuedB(), 0);
        level.ValueText(text);
        EXPECT_EQ(text, "+0dB");
        // -192 dB lies below the bottom and clamps to position 0.
        level.SetzmDXValuedB(-192);
        EXPECT_EQ(level.zmDXPosition(), 0);

        // The dBr90dB range switches the value scale to a 32767 full scale.
        level.SetzmDXdbRange(TDXdbRange::dBr90dB);
        level.SetzmDXValuedB(-6);
        EXPECT_EQ(level.zmDXValue(), DbToLevel(32767, -6));
        // 9 is not one of the enumerators; the range in force stays.
        level.SetzmDXdbRange(static_cast<TDXdbRange>(9));
        EXPECT_EQ(level.zmDXdbRange(), TDXdbRange::dBr90dB) << "an unknown range is refused";

        // Raising the floor or lowering the top pushes the other bound so at least 1 dB separates
        // them: top -70 forces the floor to -71, leaving one position.
        level.SetzmDXdBMax(-70);
        EXPECT_EQ(level.zmDXdBMin(), -71);
        EXPECT_EQ(level.zmDXMax(), 1);
        level.SetzmDXdBMin(0);
        EXPECT_EQ(level.zmDXdBMax(), 1);
    }

    TEST(TrackBarMessages, theChangeMarkSpansFromTheOriginAndResetsAtTheTickAfterTheMessage)
    {
        TzmDXMessager hub(nullptr);
        TzmDXTrackBarInt slider;
        // Positions go out as integers under the name M_Pos.
        slider.SetzmDXMessagePosition("M_Pos");
        slider.zmDXMessagerLink().SetMessager(&hub);
        MessageRecorder rec(hub);

        // A move marks the slider changed and spans the band from the origin 0 to the new position
        // 300.
        slider.SetzmDXPosition(300);
        EXPECT_TRUE(slider.zmDXHasChanged());
        EXPECT_EQ(slider.zmDXSelStart(), 0);
        EXPECT_EQ(slider.zmDXSelEnd(), 300);
        EXPECT_EQ(rec.Named("M_Pos").back().IntValue, 300);

        // Both reset names behave alike. Each is held until the tick, then collapses the band and
        // makes the current position the new origin, so the next +200 move spans exactly 200.
        for (const char* reset : { "M_Reset", "M_GlobalTrackbarReset" }) {
            Tell(hub, reset, 0);
            EXPECT_NE(slider.zmDXSelStart(), slider.zmDXSelEnd()) << "held until the tick";
            BroadcastTick(hub);
            EXPECT_FALSE(slider.zmDXHasChanged()) << reset;
            EXPECT_EQ(slider.zmDXSelStart(), slider.zmDXSelEnd());
            slider.SetzmDXPosition(slider.zmDXPosition() + 200);
            EXPECT_EQ(slider.zmDXSelEnd() - slider.zmDXSelStart(), 200) << "from the new origin";
        }

        // Setting the mark happens at once. Clearing it while on a hub is deferred to the tick,
        // just like a told reset.
        slider.SetzmDXHasChanged(true);
        EXPECT_TRUE(slider.zmDXHasChanged());
        slider.SetzmDXHasChanged(false);
        EXPECT_TRUE(slider.zmDXHasChanged()) << "on a hub the reset waits for the tick";
        slider.SetzmDXSelShowNext(true);
        BroadcastTick(hub);
        EXPECT_FALSE(slider.zmDXHasChanged());
        EXPECT_FALSE(slider.zmDXSelShowNext()) << "the next reset shows the band again";

        // A told position is applied at the tick and, like any applied value, not sent back.
        rec.Clear();
        Tell(hub, "M_Pos", 0, 0, 321);
        BroadcastTick(hub);
        EXPECT_EQ(slider.zmDXPosition(), 321);
        EXPECT_EQ(SentBy(rec, &slider, "M_Pos"), 0);

        // A slider with no hub has no tick to wait for, so clearing the mark takes effect
        // immediately.
        TzmDXTrackBarInt alone;
        alone.SetzmDXPosition(10);
        alone.SetzmDXHasChanged(false);
        EXPECT_FALSE(alone.zmDXHasChanged()) << "without a hub at once";
        EXPECT_EQ(alone.zmDXSelStart(), alone.zmDXSelEnd());
    }

    // The hub dies first; the slider's link must drop to null rather than dangle, and the slider
    // then behaves as one with no hub.
    TEST(TrackBarMessages, aSliderThatOutlivesItsHubIsLeftWithoutOne)
    {
        auto hub = std::make_unique<TzmDXMessager>(nullptr);
        TzmDXTrackBarInt slider;
        slider.zmDXMessagerLink().SetMessager(hub.get());
        hub.reset();
        EXPECT_EQ(slider.zmDXMessagerLink().Messager(), nullptr);
        slider.SetzmDXPosition(5);
        slider.SetzmDXHasChanged(false);
        EXPECT_FALSE(slider.zmDXHasChanged()) << "no hub: the mark clears at once";
    }

    // A MIDI reception thread tells levels through the hub while the GUI thread ticks: every
    // tick applies a whole value, and the last one told is where both sliders end.
    TEST(TrackBarMessages, valuesPostedFromAnotherThreadWhileTheGuiTicksArriveWhole)
    {
        TzmDXMessager hub(nullptr);
        TzmDXTrackBardB a, b;
        a.zmDXMessagerLink().SetMessager(&hub);
        b.zmDXMessagerLink().SetMessager(&hub);
        // Flags shared by both threads: done ends the GUI loop, and ticks lets the sender keep
        // going until enough ticks have overlapped it.
        std::atomic<bool> done { false };
        std::atomic<int> ticks { 0 };
        std::thread midi([&] {
            // Telling goes on until the GUI has ticked a while, so the two really overlap.
            for (int i = 0; i < 4000 || ticks.load() < 20; ++i)
                Tell(hub, "M_VolumedB", 0, -60 + i % 80);
            // Told after the loop, -12 is the last value, and done is only set once it is queued.
            Tell(hub, "M_VolumedB", 0, -12);
            done = true;
        });
        // Each tick must apply one value from the told range of -60 .. 19 dB; a partly written
        // value would fall outside it.
        while (!done.load()) {
            BroadcastTick(hub);
            ++ticks;
            EXPECT_GE(a.zmDXValuedB(), -60);
            EXPECT_LE(a.zmDXValuedB(), 19);
        }
        // Joining first means the final -12 is queued before the last tick, which must deliver it
        // to both sliders.
        midi.join();
        BroadcastTick(hub);
        EXPECT_EQ(a.zmDXValuedB(), -12);
        EXPECT_EQ(b.zmDXValuedB(), -12);
        EXPECT_GE(ticks.load(), 20);
    }

} // namespace track_bar_messages_test
} // namespace nd::test
