/*
 * Exercises a timer whose worker thread posts its ticks through a queued GUI dispatcher, so tick
 * handlers and messages run only when the test thread calls RunPending, RunUntil or WaitForCall.
 * TimerFixture puts a messager hub, the timer and a listening probe on one form. It sets a 1 ms
 * interval and records how many ticks ran and on which thread. The tests cover the defaults,
 * refusal without a dispatcher, message order, disabling, stopping the thread, destruction with
 * calls still queued, a handler that stops its own timer, and enabling while loading.
 */
#include "engine/MessageProbe.h"
#include "engine/QueuedGuiDispatcher.h"

#include "engine/TzmDXTimer.h"

#include <gtest/gtest.h>

#include <thread>

namespace nd::test {
namespace {

    using namespace std::chrono_literals;

    // How long to listen before deciding that the timer thread has gone quiet. Running out of
    // patience early can only let a fault slip through, never fail a sound timer.
    constexpr auto kQuiet = 300ms;

    // A form with a hub, a 1 ms timer on it and a probe that hears the timer's messages.
    struct TimerFixture {
        QueuedGuiDispatcher gui;
        // Declared after gui because it takes gui's address, so it is built after gui and torn
        // down before it; enabling a timer without an installed dispatcher throws, as a later test
        // shows.
        ScopedGuiDispatcher installed { &gui };
        Component form { nullptr };
        TzmDXMessager* hub = new TzmDXMessager(&form);
        TzmDXTimer* timer = new TzmDXTimer(&form);
        MessageProbe* probe = new MessageProbe(&form, "Probe", hub);
        // Written only by the tick handler, which the tests expect to run on the test thread, so
        // these are read without locking.
        int ticks = 0;
        std::thread::id tickThread;

        TimerFixture()
        {
            // The hub must be linked before enabling, or the probe would hear none of the timer's
            // messages.
            timer->zmDXMessagerLink().SetMessager(hub);
            // 1 ms instead of the default 50 keeps each RunUntil short.
            timer->SetzmDXInterval(1);
            timer->SetOnzmDXTimer([this](Component*) {
                ++ticks;
                tickThread = std::this_thread::get_id();
            });
        }
        // Runs queued calls until the timer thread stops posting; false when it never does.
        bool DrainUntilQuiet()
        {
            // Each round waits up to kQuiet for a posted call. A timer still posting after 100
            // rounds counts as never going quiet, so the loop cannot spin forever.
            for (int round = 0; round < 100; ++round) {
                // A timed-out wait means nothing was posted for kQuiet.
                if (!gui.WaitForCall(kQuiet))
                    return true;
                gui.RunPending();
            }
            return false;
        }
    };

    TEST(TzmDXTimer, startsIdleWithTheGraphicsInterval)
    {
        Component form(nullptr);
        TzmDXTimer timer(&form);
        TzmDXCustomTimer custom(&form);

        // The plain timer starts at 50 and the custom timer at 20, and neither starts enabled or
        // running.
        EXPECT_EQ(timer.zmDXInterval(), 50u);
        EXPECT_EQ(custom.zmDXInterval(), 20u);
        EXPECT_FALSE(timer.zmDXEnabled());
        EXPECT_FALSE(timer.zmDXThreadRun());
        EXPECT_EQ(timer.zmDXPriority(), TThreadPriority::tpNormal);
    }

    TEST(TzmDXTimer, startingTheThreadWithoutAGuiDispatcherIsRefused)
    {
        // Removes any installed dispatcher for the scope of this test.
        ScopedGuiDispatcher none(nullptr);
        Component form(nullptr);
        auto* timer = new TzmDXTimer(&form);

        // The refusal must leave both flags false, so no half-started thread remains.
        EXPECT_THROW(timer->SetzmDXEnabled(true), std::logic_error);
        EXPECT_FALSE(timer->zmDXEnabled());
        EXPECT_FALSE(timer->zmDXThreadRun());
    }

    TEST(TzmDXTimer, ticksRunOnTheGuiThreadAndSendTimer1ThenTimer2)
    {
        TimerFixture f;

        f.timer->SetzmDXEnabled(true);
        // Enabling alone starts the thread, with no queued call run yet.
        EXPECT_TRUE(f.timer->zmDXThreadRun());
        ASSERT_TRUE(f.gui.RunUntil([&] { return f.ticks >= 3; }));

        // The handler ran on the test thread, not on the timer's thread.
        EXPECT_EQ(f.tickThread, std::this_thread::get_id());
        // Each tick sends M_Timer1 and then M_Timer2, so three ticks give at least six messages,
        // alternating from index 0.
        ASSERT_GE(f.probe->received.size(), 6u);
        for (std::size_t i = 0; i < f.probe->received.size(); ++i)
            EXPECT_EQ(f.probe->received[i], i % 2 == 0 ? "M_Timer1" : "M_Timer2") << i;
        EXPECT_EQ(f.probe->senders.front(), f.timer);
    }

    TEST(TzmDXTimer, disablingStopsTheTicksAndReenablingResumesThem)
    {
        TimerFixture f;
        f.timer->SetzmDXEnabled(true);
        ASSERT_TRUE(f.gui.RunUntil([&] { return f.ticks >= 2; }));

        f.timer->SetzmDXEnabled(false);
        // Ticks already queued before the disable run in the drain below. The count must still not
        // move, so ticks that were in flight are dropped.
        const int ticksAtDisable = f.ticks;

        EXPECT_TRUE(f.DrainUntilQuiet());
        EXPECT_EQ(f.ticks, ticksAtDisable);
        // Disabling stops only the ticks; the thread keeps running.
        EXPECT_TRUE(f.timer->zmDXThreadRun());

        f.timer->SetzmDXEnabled(true);
        EXPECT_TRUE(f.gui.RunUntil([&] { return f.ticks > ticksAtDisable; }));
    }

    TEST(TzmDXTimer, stoppingTheThreadDisablesTheTimer)
    {
        TimerFixture f;
        f.timer->SetzmDXEnabled(true);

        // Stopping the thread before any queued call has run also clears the enabled flag, and
        // nothing queued may tick afterwards.
        f.timer->SetzmDXThreadRun(false);

        EXPECT_FALSE(f.timer->zmDXThreadRun());
        EXPECT_FALSE(f.timer->zmDXEnabled());
        f.gui.RunPending();
        EXPECT_EQ(f.ticks, 0);
    }

    // How many queued calls run before the timer is destroyed: 0 leaves the first settings copy
    // pending, 1 leaves a tick pending.
    class TimerDestroyedWithPendingCall : public testing::TestWithParam<int> { };

    TEST_P(TimerDestroyedWithPendingCall, doesNotHangAndTheCallNeverRuns)
    {
        TimerFixture f;
        f.timer->SetzmDXEnabled(true);
        for (int i = 0; i < GetParam(); ++i) {
            // With parameter 1 this runs the settings copy, so the call left pending is a tick.
            ASSERT_TRUE(f.gui.WaitForCall());
            f.gui.RunPending();
        }
        ASSERT_TRUE(f.gui.WaitForCall());

        // Deleting with a call still queued must return, and the later RunPending must not run
        // that call.
        delete f.timer;

        f.gui.RunPending();
        EXPECT_EQ(f.ticks, 0);
    }

    INSTANTIATE_TEST_SUITE_P(Pending, TimerDestroyedWithPendingCall, testing::Values(0, 1));

    TEST(TzmDXTimer, aTickHandlerMayStopItsOwnTimer)
    {
        TimerFixture f;
        f.timer->SetOnzmDXTimer([&f](Component*) {
            ++f.ticks;
            f.timer->SetzmDXThreadRun(false); // waits for the thread that waits for this tick
        });
        f.timer->SetzmDXEnabled(true);

        // RunUntil must return, so stopping the thread from inside a tick cannot deadlock. Exactly
        // one tick runs.
        ASSERT_TRUE(f.gui.RunUntil([&] { return f.ticks > 0; }));

        EXPECT_FALSE(f.timer->zmDXThreadRun());
        EXPECT_EQ(f.ticks, 1);
    }

    TEST(TzmDXTimer, aTimerEnabledWhileLoadingTicksOnlyOnceLoaded)
    {
        TimerFixture f;
        f.timer->BeginLoading();
        // Enabling during loading records the setting but posts no ticks until Loaded.
        f.timer->SetzmDXEnabled(true);

        EXPECT_TRUE(f.DrainUntilQuiet());
        EXPECT_EQ(f.ticks, 0);

        f.timer->Loaded();
        EXPECT_TRUE(f.gui.RunUntil([&] { return f.ticks > 0; }));
    }

} // namespace
} // namespace nd::test
