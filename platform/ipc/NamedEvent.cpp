/*
 * Wraps a named POSIX semaphore as an event. Create makes a fresh one at 0 and fails if the name
 * exists; Open attaches to an existing one. Both return a closed event on failure, which IsOpen
 * reports. Signal posts only when the count is 0, and Wait takes one count, at once for a
 * non-positive timeout or else until a monotonic deadline. Moves hand over the handle and leave
 * the source closed; Close and the destructor close this process's handle without removing the
 * name.
 */
#include "platform/ipc/NamedEvent.h"

#include "platform/ipc/PosixIpcName.h"

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <utility>

namespace nd {

namespace {

    constexpr long kNanosPerSecond = 1'000'000'000;

    // Adds timeout to the monotonic now, carrying whole seconds out of the nanoseconds: 5 s +
    // 0.7e9 ns plus 1.5e9 ns gives 6 s + 1.2e9 ns, carried to 7 s + 0.2e9 ns.
    timespec DeadlineAfter(std::chrono::nanoseconds timeout) noexcept
    {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const auto count = timeout.count();
        timespec deadline {};
        deadline.tv_sec = now.tv_sec + static_cast<time_t>(count / kNanosPerSecond);
        deadline.tv_nsec = now.tv_nsec + static_cast<long>(count % kNanosPerSecond);
        if (deadline.tv_nsec >= kNanosPerSecond) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= kNanosPerSecond;
        }
        return deadline;
    }

} // namespace

NamedEvent::~NamedEvent() { Close(); }

NamedEvent::NamedEvent(NamedEvent&& other) noexcept
    : semaphore_(std::exchange(other.semaphore_, nullptr))
{
}

NamedEvent& NamedEvent::operator=(NamedEvent&& other) noexcept
{
    // Self-assignment is skipped, because Close would otherwise drop the handle before it is taken
    // back.
    if (this != &other) {
        Close();
        semaphore_ = std::exchange(other.semaphore_, nullptr);
    }
    return *this;
}

NamedEvent NamedEvent::Create(std::string_view name)
{
    NamedEvent event;
    sem_t* semaphore = ::sem_open(PosixIpcName(name).c_str(), O_CREAT | O_EXCL, 0600, 0u);
    if (semaphore != SEM_FAILED)
        event.semaphore_ = semaphore;
    return event;
}

NamedEvent NamedEvent::Open(std::string_view name)
{
    NamedEvent event;
    sem_t* semaphore = ::sem_open(PosixIpcName(name).c_str(), 0);
    if (semaphore != SEM_FAILED)
        event.semaphore_ = semaphore;
    return event;
}

bool NamedEvent::Unlink(std::string_view name) noexcept
{
    return ::sem_unlink(PosixIpcName(name).c_str()) == 0;
}

void NamedEvent::Signal() noexcept
{
    if (!semaphore_)
        return;
    int value = 0;
    // If the value cannot be read, the post still happens.
    if (::sem_getvalue(semaphore_, &value) == 0 && value > 0)
        return;
    ::sem_post(semaphore_);
}

bool NamedEvent::Wait(std::chrono::nanoseconds timeout) noexcept
{
    if (!semaphore_)
        return false;
    if (timeout <= std::chrono::nanoseconds::zero()) {
        int result;
        do
            result = ::sem_trywait(semaphore_);
        while (result != 0 && errno == EINTR);
        return result == 0;
    }
    const timespec deadline = DeadlineAfter(timeout);
    int result;
    // Retries after EINTR reuse the same absolute deadline, so interruptions do not lengthen the
    // wait.
    do
        result = ::sem_clockwait(semaphore_, CLOCK_MONOTONIC, &deadline);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void NamedEvent::Close() noexcept
{
    if (semaphore_)
        ::sem_close(semaphore_);
    semaphore_ = nullptr;
}

} // namespace nd
