/*
 * Keeps posted calls in a mutex-guarded deque that the owning thread drains, with a condition
 * variable waking a thread blocked in WaitForCall.
 */
#include "engine/QueuedGuiDispatcher.h"

namespace nd {

void QueuedGuiDispatcher::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    posted_.notify_all();
}

int QueuedGuiDispatcher::RunPending()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        // Swapping out the queue lets the calls run without the lock held, so a call may Post
        // again; calls posted that way wait for the next RunPending.
        calls.swap(queue_);
    }
    for (auto& call : calls)
        call();
    return static_cast<int>(calls.size());
}

bool QueuedGuiDispatcher::WaitForCall(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate returns at once when calls are already queued and ignores spurious wake-ups.
    return posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
}

ScopedGuiDispatcher::ScopedGuiDispatcher(GuiDispatcher* dispatcher)
    : previous_(MainGuiDispatcher())
{
    SetMainGuiDispatcher(dispatcher);
}

ScopedGuiDispatcher::~ScopedGuiDispatcher() { SetMainGuiDispatcher(previous_); }

} // namespace nd
