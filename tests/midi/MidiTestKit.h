// What the MIDI tests share: a thread-safe list of the short messages a handler received, and
// waiting (with a deadline) until a condition holds.
// Thread: Add from any thread (the reception thread); the rest on the test thread.
#pragma once

#include "midi/MidiShortEvent.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace nd::test {

class ReceivedShortEvents {
public:
    void Add(TMIDIShortEvent e)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(e);
    }
    std::vector<TMIDIShortEvent> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::size_t Count() const
    {
        std::lock_guard lock(mutex_);
        return events_.size();
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<TMIDIShortEvent> events_;
};

// Polls condition until it holds (true) or timeout passes (false).
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace nd::test
