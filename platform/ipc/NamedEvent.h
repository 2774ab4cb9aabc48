// NamedEvent: an auto-reset event shared between processes by name, on a named POSIX semaphore
// that holds 0 (not signalled) or, nearly always, 1 (signalled); a successful wait resets it.
// Thread: any; Signal never blocks, Wait blocks for at most its timeout.
#pragma once

#include <chrono>
#include <semaphore.h>
#include <string_view>

namespace nd {

class NamedEvent {
public:
    NamedEvent() = default;
    ~NamedEvent();
    NamedEvent(NamedEvent&& other) noexcept;
    NamedEvent& operator=(NamedEvent&& other) noexcept;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // A new event, not signalled, mode 0600; fails when the name is taken.
    static NamedEvent Create(std::string_view name);
    static NamedEvent Open(std::string_view name);
    // Removes the name; processes that have the event open keep using it.
    static bool Unlink(std::string_view name) noexcept;

    bool IsOpen() const noexcept { return semaphore_ != nullptr; }

    // Sets the event unless it is set. The test and the post are two steps: two processes
    // signalling at the same instant may leave it set twice, which costs the waiter one extra
    // wake-up. Each event of the bridge has one signalling side, where this cannot happen.
    void Signal() noexcept;
    // Waits until the event is set, at most timeout (measured on the monotonic clock, so a
    // change of the wall clock neither shortens nor lengthens it), and resets it. True when set.
    bool Wait(std::chrono::nanoseconds timeout) noexcept;
    void Close() noexcept;

private:
    sem_t* semaphore_ = nullptr;
};

} // namespace nd
