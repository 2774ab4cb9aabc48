// The status texts and readouts of the level and load windows, asked and told through a hub.
#include "engine/MessageProbe.h"
#include "engine/TzmDXMessager.h"
#include "support/WidgetProbes.h"
#include "visual/QtColor.h"
#include "visual/TzmDXText.h"
#include "visual/TzmDXTextBool.h"
#include "visual/TzmDXTextEvent.h"
#include "visual/TzmDXTextInt.h"
#include "visual/TzmDXTextdBLevel.h"
#include "visual/TzmDXdbScale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace nd::test {
namespace status_text_widget_test {

    // A shown window with a hub, and a member that answers one question by name.
    struct Panel {
        Panel()
        {
            // Every test grabs pixels, and the controls need a window that has a size.
            window.resize(100, 150);
            // The controls ask on their send channel; a test thread that broadcasts on another
            // one does not reach the answerer, whose records are not made for two threads.
            answerer.zmDXMessagerLink().SetReceiveChannel("CHANNEL1");
        }
        // The control is created with the window as its second constructor argument and linked to
        // the hub. The message name is set only when the type has SetzmDXMessageValue, as the
        // requires-expression checks, so controls without one compile too. The window is shown
        // again on each add.
        template <class T> T* Add(const std::string& message)
        {
            auto* control = new T(nullptr, &window);
            control->zmDXMessagerLink().SetMessager(&hub);
            if constexpr (requires { control->SetzmDXMessageValue(message); })
                control->SetzmDXMessageValue(message);
            window.show();
            return control;
        }
        void Answer(const std::string& name, std::function<void(TDXMsg&)> fill)
        {
            // Replaces any earlier handler. Only a message with exactly this name is marked
            // answered and handed to fill; others pass untouched.
            answerer.onReceive = [name, fill](TDXMsg& msg) {
                if (msg.Name.View() == name) {
                    msg.Answered = true;
                    fill(msg);
                }
            };
        }
        int ColourPixels(QWidget& w, TColor c)
        {
            // Counts exact matches of the colour over the whole widget area in a fresh grab.
            return CountPixels(Grab(w), QRect(QPoint(0, 0), w.size()), ToQColor(c));
        }

        // The declaration order matters, since hub takes the form and answerer takes both. window
        // is declared last, so it is destroyed first.
        Component form { nullptr };
        TzmDXMessager hub { &form };
        MessageProbe answerer { &form, "Device", &hub };
        QWidget window;
    };

    TEST(TzmDXTextInt, showsTheAskedPercentageOncePerIntervalAndKeepsItsValueOnNonsense)
    {
        Panel p;
        auto* cpu = p.Add<TzmDXTextInt>("M_GET_DSPCpu");
        cpu->SetzmDXInterval(10);
        int answer = 42;
        int asked = 0;
        p.Answer("M_GET_DSPCpu", [&](TDXMsg& msg) {
            ++asked;
            msg.IntValue = answer;
        });
        // Before the first answer the value is 0.
        EXPECT_EQ(cpu->ShownText(), "CPU: 0%");
        // Interval 10 asks once every 11 ticks, so exactly one question falls within these 11.
        for (int tick = 0; tick < 11; ++tick)
            BroadcastTick(p.hub);
        EXPECT_EQ(asked, 1) << "one question per interval of 11 ticks";
        EXPECT_EQ(cpu->ShownText(), "CPU: 42%");
        EXPECT_GT(p.ColourPixels(*cpu, cpu->zmDXColor1()), 0);
        EXPECT_EQ(p.ColourPixels(*cpu, cpu->zmDXColor2()), 0);

        // 120 and -1 fall outside 0..100; each is asked and answered, but the shown value stays
        // 42.
        for (int nonsense : { 120, -1 }) {
            answer = nonsense;
            for (int tick = 0; tick < 11; ++tick)
                BroadcastTick(p.hub);
            EXPECT_EQ(cpu->zmDXValue(), 42) << nonsense << " is no percentage";
        }
        answer = 95;
        for (int tick = 0; tick < 11; ++tick)
            BroadcastTick(p.hub);
        EXPECT_EQ(cpu->ShownText(), "CPU: 95%");
        // At 95 the text switches wholly to the second colour, with none of the first left.
        EXPECT_GT(p.ColourPixels(*cpu, cpu->zmDXColor2()), 0) << "the warning colour from 95 on";
        EXPECT_EQ(p.ColourPixels(*cpu, cpu->zmDXColor1()), 0);
        // 101 is refused, and the warning level stays at its default.
        cpu->SetzmDXWarning(101);
        EXPECT_EQ(cpu->zmDXWarning(), kDefaultPercentWarning);
    }

    // Lit ("#") or dark (".") after each tick, with events at the given ticks.
    std::string EventTicks(Panel& p, TzmDXTextEvent& text, std::initializer_list<int> events,
        int ticks, const std::function<void()>& event)
    {
        std::string s;
        for (int tick = 0; tick < ticks; ++tick) {
            for (int e : events)
                if (e == tick)
                    event();
            BroadcastTick(p.hub);
            const bool lit = p.ColourPixels(text, text.zmDXColor1()) > 0;
            const bool dark = p.ColourPixels(text, text.zmDXColor1Back()) > 0;
            // '?' marks a tick where both colours or neither appear, which fails the comparison.
            s += lit && !dark ? '#' : dark && !lit ? '.' : '?';
        }
        return s;
    }

    TEST(TzmDXTextEvent, anOverloadAskedForStaysLitElevenTicksAtIntervalTen)
    {
        Panel p;
        auto* overload = p.Add<TzmDXTextEvent>("M_DSPOverLoad");
        overload->SetzmDXInterval(10);
        bool flag = false;
        // std::exchange hands out the flag once and clears it, so the overload is reported on a
        // single answer only.
        p.Answer("M_DSPOverLoad", [&](TDXMsg& msg) { msg.BoolValue = std::exchange(flag, false); });
        // The event at tick 2 keeps the text lit for 11 ticks, 2 through 12, at interval 10.
        EXPECT_EQ(EventTicks(p, *overload, { 2 }, 16, [&] { flag = true; }), "..###########...");
    }

    TEST(TzmDXTextEvent, aMidiMessageLightsItForTwoTicksAtIntervalOneEvenFromAnotherThread)
    {
        Panel p;
        auto* midiIn = p.Add<TzmDXTextEvent>("M_MIDIReceive");
        midiIn->SetzmDXText1("MIDI In");
        midiIn->SetzmDXInterval(1);
        const auto received = [&] {
            // The broadcast comes from another thread, joined before the tick, and arrives on the
            // hub without the answerer.
            std::thread midiThread([&] {
                TDXMsg msg = MakeMsg("M_MIDIReceive");
                msg.BoolValue = true;
                p.hub.Broadcast(nullptr, "MIDI", msg);
            });
            midiThread.join();
        };
        // At interval 1 the event at tick 1 lights ticks 1 and 2.
        EXPECT_EQ(EventTicks(p, *midiIn, { 1 }, 6, received), ".##...");
    }

    TEST(TzmDXTextBool, blinksWhileItsFlagIsTrueAndFollowsTheFlagMessageFromAnyThread)
    {
        Panel p;
        auto* on = p.Add<TzmDXTextBool>("M_DSPOn");
        on->SetzmDXText1("Nimbulo-Dovo!");
        on->SetzmDXInterval(1);
        bool running = true;
        p.Answer("M_DSPOn", [&](TDXMsg& msg) { msg.BoolValue = running; });
        std::string shown;
        for (int tick = 0; tick < 8; ++tick) {
            BroadcastTick(p.hub);
            shown += on->ShownLit() ? '#' : '.';
        }
        // Asked at tick 1: the new flag shows lit and ends the next interval at once; from then on
        // an interval (two ticks) lit, one dark.
        EXPECT_EQ(shown, ".#..##..");

        running = false;
        std::atomic<bool> posting { true };
        // The poster floods the hub with M_DSPOn from another thread while the ticks run. running
        // is now false, so the answers say false as well.
        std::thread poster([&] {
            TDXMsg msg = MakeMsg("M_DSPOn");
            while (posting)
                p.hub.Broadcast(nullptr, "MIDI", msg);
        });
        for (int tick = 0; tick < 20; ++tick)
            BroadcastTick(p.hub);
        posting = false;
        poster.join();
        // The last two ticks run with no other thread posting. After them the flag must read false
        // and the text show only its dark background.
        BroadcastTick(p.hub);
        BroadcastTick(p.hub);
        EXPECT_FALSE(on->zmDXValue());
        EXPECT_FALSE(on->ShownLit());
        EXPECT_EQ(p.ColourPixels(*on, on->zmDXColor1()), 0);
        EXPECT_GT(p.ColourPixels(*on, on->zmDXColor1Back()), 0);
    }

    TEST(TzmDXTextdBLevel, showsTheHoldLevelClampedToItsRangeWithThePrefixOfItsSide)
    {
        Panel p;
        auto* readout = p.Add<TzmDXTextdBLevel>("");
        readout->SetzmDXText1("In ");
        readout->SetzmDXText2("Over ");
        // The readout asks by its own hold-level message, so the general message value stays
        // empty.
        readout->SetzmDXMessageAskHoldLeveldB("M_GET_HoldLeveldBInL");
        double hold = -12.34;
        p.Answer("M_GET_HoldLeveldBInL", [&](TDXMsg& msg) { msg.dBValue = hold; });
        const struct {
            double hold;
            const char* text;
        } cases[] = { { -12.34, "In -12.3dB" }, { 3.0, "Over +3.0dB" }, { 100.0, "Over +40.0dB" },
            { -300.0, "In -96.0dB" } };
        for (const auto& c : cases) {
            hold = c.hold;
            BroadcastTick(p.hub);
            EXPECT_EQ(readout->ShownText(), c.text);
        }
        EXPECT_GT(p.ColourPixels(*readout, readout->zmDXColor1()), 0);
    }

    TEST(TzmDXdbScale, drawsItsLabelsInTheColourOfTheirSide)
    {
        Panel p;
        auto* scale = p.Add<TzmDXdbScale>("");
        scale->setGeometry(0, 0, 30, 136);
        scale->SetzmDXBoarder(0);
        scale->SetzmDXdBMin(-60);
        scale->SetzmDXdBMax(10);
        scale->SetzmDXCountdb(10);
        const QImage image = Grab(*scale);
        const QColor warning = ToQColor(scale->zmDXColor2());
        const QColor normal = ToQColor(scale->zmDXColor1());
        // "+0" sits on row 58 (line 19); "-50" on row 10 (line 115).
        EXPECT_GT(CountPixels(image, QRect(0, 12, 30, 14), warning), 0);
        EXPECT_EQ(CountPixels(image, QRect(0, 12, 30, 14), normal), 0);
        EXPECT_GT(CountPixels(image, QRect(0, 108, 30, 14), normal), 0);
        EXPECT_EQ(CountPixels(image, QRect(0, 30, 30, 106), warning), 0)
            << "no warning label below the warning level";
    }

    TEST(TzmDXText, showsItsTextInItsColour)
    {
        Panel p;
        auto* asio = p.Add<TzmDXText>("");
        asio->resize(60, 20);
        // A fresh text shows "?" until one is set.
        EXPECT_EQ(asio->zmDXText1(), "?");
        asio->SetzmDXText1("ASIO On");
        asio->SetzmDXColor1(0x00FF00);
        // More than 10 pixels is asked, so that a stray pixel alone would not pass.
        EXPECT_GT(p.ColourPixels(*asio, 0x00FF00), 10);
    }

} // namespace status_text_widget_test
} // namespace nd::test
