// The pacing of the status texts: intervals, blinking, and how long an event stays lit.
#include "visual/StatusTextTiming.h"

#include <gtest/gtest.h>

#include <string>

namespace nd {
namespace status_text_timing_test {

    TEST(IntervalCounter, endsAnIntervalEveryIntervalPlusOneTicksOrAtOnceWhenAsked)
    {
        IntervalCounter c;
        // Zero and negative intervals are refused and leave the default interval in place.
        EXPECT_FALSE(c.SetInterval(0));
        EXPECT_FALSE(c.SetInterval(-3));
        EXPECT_EQ(c.Interval(), kDefaultTextInterval);
        ASSERT_TRUE(c.SetInterval(2));
        std::string ends;
        for (int tick = 0; tick < 9; ++tick)
            ends += c.Step() ? '|' : '.';
        // With interval 2, every third step ends an interval: the 3rd, 6th and 9th calls.
        EXPECT_EQ(ends, "..|..|..|");
        c.Step();
        // After one more step the count is part way through; ElapseAtNextStep forces the following
        // Step to end the interval regardless. The count then starts over, so the step after it is
        // false again.
        c.ElapseAtNextStep();
        EXPECT_TRUE(c.Step()) << "an immediate update";
        EXPECT_FALSE(c.Step());
    }

    TEST(BlinkPhase, blinksFromLitWhileTheFlagIsTrue)
    {
        BlinkPhase p;
        std::string shown;
        for (bool value : { true, true, true, false, true })
            shown += p.Next(value, true) ? '#' : '.';
        EXPECT_EQ(shown, "#.#..") << "the phase runs on while the flag is true";
        p.Restart();
        EXPECT_TRUE(p.Next(true, true));
        // With blinking off, Next just shows the flag value on every call.
        EXPECT_TRUE(p.Next(true, false)) << "without blinking the flag itself shows";
        EXPECT_TRUE(p.Next(true, false));
    }

    // Ticks lit after events at the given ticks ("#" lit, "." dark, " " not yet shown).
    std::string EventPicture(int interval, std::initializer_list<int> eventTicks, int ticks)
    {
        IntervalCounter counter;
        counter.SetInterval(interval);
        EventHold hold;
        std::string picture;
        bool shown = false;
        for (int tick = 0; tick < ticks; ++tick) {
            for (int e : eventTicks)
                if (e == tick)
                    hold.Mark();
            // An empty result means no change, so the last shown state carries over to the next
            // tick.
            if (const auto state = EventTextTick(counter, hold))
                shown = *state;
            picture += shown ? '#' : '.';
        }
        return picture;
    }

    TEST(EventHold, anEventLightsAtItsTickAndGoesDarkAnIntervalPlusOneTicksAfterTheLastOne)
    {
        const struct {
            const char* what;
            int interval;
            std::initializer_list<int> events;
            const char* picture;
        } cases[] = {
            { "overload, interval 10", 10, { 2 }, "..###########......" },
            { "a second event restarts the hold", 10, { 2, 7 }, "..################.." },
            { "MIDI in, interval 1", 1, { 2 }, "..##......" },
            { "events on successive ticks", 1, { 2, 3, 4 }, "..####...." },
        };
        for (const auto& c : cases)
            EXPECT_EQ(
                EventPicture(c.interval, c.events, static_cast<int>(std::string(c.picture).size())),
                c.picture)
                << c.what;
    }

} // namespace status_text_timing_test
} // namespace nd
