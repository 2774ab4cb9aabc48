// AutoResetEvent: a flag one thread sets and another waits for; a successful wait clears it.
// Thread: any; Set never blocks for long (a short mutex).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nd {

class AutoResetEvent {
public:
    void Set();
    // Waits until the event is set, then clears it.
    void Wait();
    // Waits at most timeout; returns true (and clears the event) when it was set.
    bool WaitFor(std::chrono::steady_clock::duration timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

} // namespace nd
