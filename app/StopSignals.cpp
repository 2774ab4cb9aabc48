/*
 * Routes SIGINT and SIGTERM into one atomic stop request that the queries read, and puts the
 * earlier handlers back when the object is destroyed. The earlier handlers are kept in file-level
 * variables, so a second live instance would overwrite the first one's saved handlers.
 */
#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace nd {
namespace {

    // Set by the handler: only a lock-free atomic operation happens there.
    std::atomic<int> stopSignal { 0 };
    static_assert(std::atomic<int>::is_always_lock_free);

    void RequestStop(int signal)
    {
        int none = 0;
        // The exchange succeeds only while nothing is stored, so the first signal is kept and
        // later ones are ignored.
        stopSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    }

    struct sigaction previousInt { };
    struct sigaction previousTerm { };

} // namespace

StopSignals::StopSignals()
{
    // Cleared before the handlers go in, so a request seen by an earlier instance does not carry
    // over.
    stopSignal.store(0, std::memory_order_relaxed);
    struct sigaction action { };
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool StopSignals::Requested() const { return Signal() != 0; }

int StopSignals::Signal() const { return stopSignal.load(std::memory_order_relaxed); }

} // namespace nd
