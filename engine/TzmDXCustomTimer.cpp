/*
 * Holds the timer's settings on the GUI thread and owns the worker that measures time. Each setter
 * changes its field and wakes the worker, which copies the settings on the GUI thread and runs
 * DoTimer there on each tick. Enabling starts the worker when needed; disabling leaves it running
 * but idle, and only stopping the thread run, which the destructor also does, ends it.
 */
#include "engine/TzmDXCustomTimer.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/GuiDispatcher.h"
#include "engine/TzmDXCustomTimerThread.h"

#include <stdexcept>

namespace nd {

const ClassInfo& TzmDXCustomTimer::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXCustomTimer>("TzmDXCustomTimer", &TzmDXComponent::StaticClassInfo())
              .Build();
    return info;
}

TzmDXCustomTimer::TzmDXCustomTimer(Component* owner)
    : TzmDXComponent(owner)
{
}

TzmDXCustomTimer::TzmDXCustomTimer(Component* owner, std::uint32_t intervalMs)
    : TzmDXComponent(owner)
    , intervalMs_(intervalMs)
{
}

TzmDXCustomTimer::~TzmDXCustomTimer()
{
    // No tick may reach a timer that is being torn down.
    MarkDestroying();
    // Stops and joins the worker while the fields still exist; because MarkDestroying came first,
    // the stop clears enabled_ without going through ChangeValue.
    SetzmDXThreadRun(false);
}

void TzmDXCustomTimer::SetzmDXEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    if (enabled)
        SetzmDXThreadRun(true);
    ChangeValue(enabled_, enabled);
    Wake();
}

void TzmDXCustomTimer::SetzmDXInterval(std::uint32_t intervalMs)
{
    ChangeValue(intervalMs_, intervalMs);
    Wake();
}

void TzmDXCustomTimer::SetzmDXPriority(TThreadPriority priority)
{
    // No Wake here: the worker never copies the priority.
    ChangeValue(priority_, priority);
}

void TzmDXCustomTimer::SetzmDXThreadRun(bool run)
{
    if (run == zmDXThreadRun())
        return;
    if (run) {
        GuiDispatcher* dispatcher = MainGuiDispatcher();
        if (!dispatcher)
            throw std::logic_error("TzmDXCustomTimer: no GUI dispatcher to run the ticks on");
        thread_ = std::make_unique<TzmDXCustomTimerThread>(*this, *dispatcher);
        return;
    }
    // While being destroyed the change must not reach undo or the modified state.
    if (IsDestroying())
        enabled_ = false;
    else
        SetzmDXEnabled(false);
    Wake();
    thread_->Stop();
    thread_.reset();
}

void TzmDXCustomTimer::SetOnzmDXTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    Wake();
}

void TzmDXCustomTimer::DoTimer()
{
    if (onTimer_)
        onTimer_(this);
}

void TzmDXCustomTimer::Loaded()
{
    TzmDXComponent::Loaded();
    // Settings copies are skipped while loading; take the loaded settings now.
    Wake();
}

void TzmDXCustomTimer::Wake()
{
    if (thread_)
        thread_->Wake();
}

} // namespace nd
