/*
 * Tests the message counter on a hub. It counts messages of one name from a source and sends a
 * trigger message, heard by a listener, on every stop+1th counted message. It then either loops or
 * disables itself after the first trigger. The fixture numbers each tick so the listener records
 * which tick caused each trigger. Further tests cover uncounted messages, clamping of count and
 * stop, Restart after the counter disabled itself, and that counting leaves the changed flag
 * alone.
 */
#include "engine/MessageProbe.h"

#include "engine/TzmDXMsgCount.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A hub with a tick source, the counter and a listener for the trigger message.
    struct CounterFixture {
        Component form { nullptr };
        TzmDXMessager* hub = new TzmDXMessager(&form);
        MessageProbe* source = new MessageProbe(&form, "Source", hub);
        TzmDXMsgCount* counter = new TzmDXMsgCount(&form);
        MessageProbe* listener = new MessageProbe(&form, "Listener", hub);
        std::vector<int> triggeredAt; // 1-based numbers of the counted messages that triggered
        int sent = 0;

        CounterFixture()
        {
            // Only the counter is joined through its messager link, while the probes get the hub
            // in their constructors.
            counter->zmDXMessagerLink().SetMessager(hub);
            listener->onReceive = [this](TDXMsg& msg) {
                // sent is raised before each Send, so the number recorded is that of the tick
                // whose delivery produced the trigger.
                if (msg.Name == "M_Trigger")
                    triggeredAt.push_back(sent);
            };
        }
        void Tick(int count = 1)
        {
            for (int i = 0; i < count; ++i) {
                ++sent;
                source->Send("M_Timer1");
            }
        }
    };

    struct CountCase {
        int stop;
        bool loop;
        std::vector<int> triggers; // within 12 counted messages
        bool enabledAfter;
    };

    class MsgCountTriggers : public testing::TestWithParam<CountCase> { };

    TEST_P(MsgCountTriggers, onEveryStopPlusOnethCountedMessage)
    {
        const CountCase& c = GetParam();
        CounterFixture f;
        f.counter->SetzmDXStop(c.stop);
        f.counter->SetzmDXLoop(c.loop);
        f.counter->SetzmDXEnabled(true);
        int events = 0;
        f.counter->OnzmDXTrigger = [&](Component* sender, const TDXMsg& msg) {
            EXPECT_EQ(sender, f.counter);
            EXPECT_EQ(msg.Name, "M_Timer1");
            ++events;
        };

        f.Tick(12);

        EXPECT_EQ(f.triggeredAt, c.triggers);
        EXPECT_EQ(events, static_cast<int>(c.triggers.size()));
        EXPECT_EQ(f.counter->zmDXEnabled(), c.enabledAfter);
    }

    // With stop 3, ticks 4, 8 and 12 trigger, and stop 0 triggers on every tick. Without loop,
    // only the first trigger happens and the counter ends up disabled.
    INSTANTIATE_TEST_SUITE_P(Table, MsgCountTriggers,
        testing::Values(CountCase { 3, true, { 4, 8, 12 }, true },
            CountCase { 3, false, { 4 }, false },
            CountCase { 1, true, { 2, 4, 6, 8, 10, 12 }, true },
            CountCase { 0, true, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, true }));

    TEST(MsgCount, ignoresOtherNamesWhileDisabledAndWhileLoading)
    {
        CounterFixture f;
        f.counter->SetzmDXStop(0);

        // With stop 0 any counted tick would trigger. The disabled tick, the other name and the
        // tick sent between BeginLoading and Loaded must all go uncounted.
        f.Tick(); // disabled
        f.counter->SetzmDXEnabled(true);
        f.source->Send("M_Timer2");
        f.counter->BeginLoading();
        f.Tick();
        f.counter->Loaded();
        EXPECT_TRUE(f.triggeredAt.empty());

        // After renaming both messages, the next M_Timer2 is counted and triggers, and the
        // listener's last message carries the new trigger name.
        f.counter->SetzmDXMessageCount("M_Timer2");
        f.counter->SetzmDXMessageTrigger("M_Other");
        f.source->Send("M_Timer2");
        EXPECT_EQ(f.listener->received.back(), "M_Other");
    }

    TEST(MsgCount, settersClampTheCountAndStop)
    {
        Component form(nullptr);
        auto* counter = new TzmDXMsgCount(&form);
        counter->SetzmDXStop(5);
        counter->SetzmDXCount(4);

        // Lowering stop below the count pulls the count down to 2. The count is then kept within
        // 0..stop, and stop is kept at 0 or more.
        counter->SetzmDXStop(2);
        EXPECT_EQ(counter->zmDXCount(), 2);
        counter->SetzmDXCount(9);
        EXPECT_EQ(counter->zmDXCount(), 2);
        counter->SetzmDXCount(-3);
        EXPECT_EQ(counter->zmDXCount(), 0);
        counter->SetzmDXStop(-1);
        EXPECT_EQ(counter->zmDXStop(), 0);
    }

    TEST(MsgCount, restartCountsFromZeroAgainAfterTheCounterDisabledItself)
    {
        CounterFixture f;
        f.counter->SetzmDXStop(2);
        f.counter->SetzmDXLoop(false);
        f.counter->SetzmDXEnabled(true);
        f.Tick(3);
        ASSERT_FALSE(f.counter->zmDXEnabled());

        // Restart enables the counter again and counts from zero, so the third tick after it,
        // number 6 overall, triggers.
        f.counter->Restart();
        f.Tick(3);

        EXPECT_EQ(f.triggeredAt, (std::vector<int> { 3, 6 }));
    }

    TEST(MsgCount, countingDoesNotMarkTheComponentChanged)
    {
        CounterFixture f;
        f.counter->SetzmDXStop(1);
        f.counter->SetzmDXEnabled(true);
        // Cleared after setup, so only the counting could set the flag again.
        f.counter->SetChanged(false);

        f.Tick(5);

        // With stop 1, every second of the five ticks triggers.
        EXPECT_EQ(f.triggeredAt, (std::vector<int> { 2, 4 }));
        EXPECT_FALSE(f.counter->Changed());
    }

} // namespace
} // namespace nd::test
