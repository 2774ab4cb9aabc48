// QueuedGuiDispatcher: a GUI dispatcher without an event loop, for the headless commands and the
// tests. Posted calls wait in a queue until the thread standing in for the GUI thread runs them
// between its own steps.
// Thread: Post from any thread (never the audio thread: it takes a lock); the rest on the thread
// that owns the dispatcher.
#pragma once

#include "engine/GuiDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace nd {

class QueuedGuiDispatcher : public GuiDispatcher {
public:
    void Post(std::function<void()> call) override;
    // Runs the calls queued now (not those they queue in turn); returns how many ran.
    int RunPending();
    // Waits until a call is queued; false when none came within timeout.
    bool WaitForCall(std::chrono::milliseconds timeout = std::chrono::seconds(10));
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

// Makes a dispatcher (or none) the main one for a scope and restores the previous one after it.
class ScopedGuiDispatcher {
public:
    explicit ScopedGuiDispatcher(GuiDispatcher* dispatcher);
    ~ScopedGuiDispatcher();
    ScopedGuiDispatcher(const ScopedGuiDispatcher&) = delete;
    ScopedGuiDispatcher& operator=(const ScopedGuiDispatcher&) = delete;

private:
    GuiDispatcher* previous_;
};

} // namespace nd
