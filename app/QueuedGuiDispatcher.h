// QueuedGuiDispatcher: the GUI dispatcher of the headless commands. Posted calls wait in a queue
// until the thread standing in for the GUI thread runs them between its own steps.
// Thread: Post from any thread (never the audio thread: it takes a lock); RunPending on the thread
// that owns the dispatcher.
#pragma once

#include "engine/GuiDispatcher.h"

#include <deque>
#include <functional>
#include <mutex>

namespace nd {

class QueuedGuiDispatcher : public GuiDispatcher {
public:
    void Post(std::function<void()> call) override;
    // Runs the calls queued now (not those they queue in turn); returns how many ran.
    int RunPending();

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// Makes a dispatcher the main one for a scope and restores the previous one after it.
class ScopedGuiDispatcher {
public:
    explicit ScopedGuiDispatcher(GuiDispatcher& dispatcher);
    ~ScopedGuiDispatcher();
    ScopedGuiDispatcher(const ScopedGuiDispatcher&) = delete;
    ScopedGuiDispatcher& operator=(const ScopedGuiDispatcher&) = delete;

private:
    GuiDispatcher* previous_;
};

} // namespace nd
