// A GUI dispatcher for tests: posted calls wait in a queue until the test thread, standing in for
// the GUI thread, runs them.
// Thread: Post from any thread; RunPending on the test thread.
#pragma once

#include "engine/GuiDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace nd::test {

class ManualGuiDispatcher : public GuiDispatcher {
public:
    void Post(std::function<void()> call) override
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(call));
        }
        posted_.notify_all();
    }

    // Runs the calls queued now, not those they queue in turn; returns how many ran.
    int RunPending()
    {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(queue_);
        }
        for (auto& call : calls)
            call();
        return static_cast<int>(calls.size());
    }

    // Waits until a call is queued; false when none came within timeout.
    bool WaitForCall(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
    }

    // Runs queued calls as they come until done() holds; false when the calls dried up first.
    template <class Predicate> bool RunUntil(Predicate done)
    {
        while (!done()) {
            if (!WaitForCall())
                return false;
            RunPending();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

// Makes a dispatcher the main one for a scope.
class ScopedMainDispatcher {
public:
    explicit ScopedMainDispatcher(GuiDispatcher* dispatcher)
        : previous_(MainGuiDispatcher())
    {
        SetMainGuiDispatcher(dispatcher);
    }
    ~ScopedMainDispatcher() { SetMainGuiDispatcher(previous_); }
    ScopedMainDispatcher(const ScopedMainDispatcher&) = delete;
    ScopedMainDispatcher& operator=(const ScopedMainDispatcher&) = delete;

private:
    GuiDispatcher* previous_;
};

} // namespace nd::test
