/*
 * Keeps one flag under a mutex. Set raises it and wakes one waiter, and whichever wait sees it
 * raised lowers it again.
 */
#include "engine/AutoResetEvent.h"

namespace nd {

void AutoResetEvent::Set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_one();
}

void AutoResetEvent::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
    // Clearing under the lock lets each Set release one wait, and two Sets before any wait count
    // as one.
    set_ = false;
}

bool AutoResetEvent::WaitFor(std::chrono::steady_clock::duration timeout)
{
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [this] { return set_; }))
        return false;
    set_ = false;
    return true;
}

} // namespace nd
