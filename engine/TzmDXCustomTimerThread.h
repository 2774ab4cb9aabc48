// TzmDXCustomTimerThread: the thread behind a TzmDXCustomTimer. It only measures time and waits
// on its wake event; the settings copy and every tick run on the GUI thread through a
// synchronised call, which stopping cancels, so stopping from the GUI thread never deadlocks.
// Thread: constructor, Wake and Stop on the GUI thread; Execute on the thread "nd-timer".
#pragma once

#include "engine/AutoResetEvent.h"
#include "engine/SynchronisedCall.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace nd {

class TzmDXCustomTimer;

class TzmDXCustomTimerThread {
public:
    TzmDXCustomTimerThread(TzmDXCustomTimer& timer, GuiDispatcher& dispatcher);
    ~TzmDXCustomTimerThread();
    TzmDXCustomTimerThread(const TzmDXCustomTimerThread&) = delete;
    TzmDXCustomTimerThread& operator=(const TzmDXCustomTimerThread&) = delete;

    // The timer's settings changed: copy them at the next chance.
    void Wake() { wake_.Set(); }
    // Forgets the timer, ends the thread and waits for it. A tick or settings copy still queued
    // for the GUI thread is cancelled and never runs.
    void Stop();

private:
    void Execute();
    // Both run on the GUI thread inside the synchronised call.
    void CopySettings();
    void Tick();

    TzmDXCustomTimer* timer_;
    AutoResetEvent wake_;
    SynchronisedCall sync_;
    std::atomic<bool> terminated_ { false };
    // Written only inside CopySettings, while Execute waits for it.
    bool enabled_ = false;
    std::chrono::milliseconds interval_ { 1000 };
    std::thread thread_; // last: starts once everything above exists
};

} // namespace nd
