// TzmDXCustomTimer: the threaded timer. Its thread only measures time; each tick (DoTimer) runs on
// the GUI thread through the main GUI dispatcher.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TThreadPriority.h"
#include "engine/TzmDXComponent.h"

#include <cstdint>
#include <memory>

namespace nd {

class TzmDXCustomTimerThread;

class TzmDXCustomTimer : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXCustomTimer(Component* owner);
    ~TzmDXCustomTimer() override;

    bool zmDXEnabled() const { return enabled_; }
    // Enabling starts the thread when it is not running.
    void SetzmDXEnabled(bool enabled);
    std::uint32_t zmDXInterval() const { return intervalMs_; }
    void SetzmDXInterval(std::uint32_t intervalMs);
    // Stored only: the thread just measures time and posts, so it runs at normal priority.
    TThreadPriority zmDXPriority() const { return priority_; }
    void SetzmDXPriority(TThreadPriority priority);
    bool zmDXThreadRun() const { return thread_ != nullptr; }
    // Starting needs MainGuiDispatcher() (throws std::logic_error without one); stopping
    // disables the timer and waits for the thread, cancelling a tick queued for the GUI thread.
    void SetzmDXThreadRun(bool run);
    const TNotifyEvent& OnzmDXTimer() const { return onTimer_; }
    void SetOnzmDXTimer(TNotifyEvent handler);

    // One tick, on the GUI thread: fires OnzmDXTimer.
    virtual void DoTimer();

    void Loaded() override;

protected:
    TzmDXCustomTimer(Component* owner, std::uint32_t intervalMs);

private:
    void Wake();

    bool enabled_ = false;
    std::uint32_t intervalMs_ = 20;
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    TNotifyEvent onTimer_;
    std::unique_ptr<TzmDXCustomTimerThread> thread_;
};

} // namespace nd
