/*
 * Runs the timer's clock on its own thread. Execute waits on the wake event, with no timeout while
 * disabled and until the next tick time while enabled. Every settings copy and every tick goes
 * through the synchronised call to the GUI thread. A wake leads to a copy and restarts the period,
 * a timeout fires a tick, and Stop cancels the synchronised call, so a failed Run ends the loop.
 */
#include "engine/TzmDXCustomTimerThread.h"

#include "engine/TzmDXCustomTimer.h"

#include <pthread.h>

namespace nd {

TzmDXCustomTimerThread::TzmDXCustomTimerThread(TzmDXCustomTimer& timer, GuiDispatcher& dispatcher)
    : timer_(&timer)
    , sync_(dispatcher)
    , thread_([this] { Execute(); })
{
}

TzmDXCustomTimerThread::~TzmDXCustomTimerThread() { Stop(); }

void TzmDXCustomTimerThread::Stop()
{
    timer_ = nullptr;
    terminated_.store(true);
    sync_.Cancel();
    wake_.Set();
    if (thread_.joinable())
        thread_.join();
}

void TzmDXCustomTimerThread::Execute()
{
    pthread_setname_np(pthread_self(), "nd-timer");
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    while (!terminated_.load()) {
        Clock::time_point next = Clock::now() + interval_;
        for (;;) {
            if (terminated_.load())
                return;
            bool signalled = false;
            if (!enabled_) {
                wake_.Wait();
                signalled = true;
            } else {
                const Clock::time_point now = Clock::now();
                Clock::duration wait = next - now;
                // Example with 20 ms ticks: 50 ms late keeps next, so the missed ticks follow at
                // once with zero waits; 250 ms late passes the 200 ms limit and next jumps to now.
                if (wait < 1ms) {
                    // Far behind (a stalled GUI, a suspended machine): skip the missed ticks
                    // instead of firing them in a burst.
                    if (now - next > 10 * interval_)
                        next = now;
                    wait = Clock::duration::zero();
                }
                if (terminated_.load())
                    return;
                signalled = wake_.WaitFor(wait);
            }
            if (terminated_.load())
                return;
            if (signalled) {
                if (!sync_.Run([this] { CopySettings(); }))
                    return;
                // Leaving the inner loop makes the outer loop take next from now with the newly
                // copied interval.
                break; // the period restarts from now
            }
            const std::chrono::milliseconds interval = interval_;
            if (!sync_.Run([this] { Tick(); }))
                return;
            next += interval;
        }
    }
}

void TzmDXCustomTimerThread::CopySettings()
{
    // Skipped while loading; Loaded wakes the thread again afterwards.
    if (!timer_ || timer_->IsDestroying() || timer_->IsLoading())
        return;
    enabled_ = timer_->zmDXEnabled();
    interval_ = std::chrono::milliseconds(timer_->zmDXInterval());
}

void TzmDXCustomTimerThread::Tick()
{
    // A tick queued before the timer was disabled must not fire after it.
    if (!timer_ || timer_->IsDestroying() || timer_->IsLoading() || !timer_->zmDXEnabled())
        return;
    timer_->DoTimer();
}

} // namespace nd
