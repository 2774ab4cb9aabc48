/*
 * Runs a function on the GUI thread for a worker and blocks the worker until that call ends or
 * Cancel is called. Run numbers each call under the shared mutex and posts a closure that holds
 * the shared State. The closure skips the call once cancelled; otherwise it records its number in
 * done when the call ends, and the waiting worker checks done or cancelled.
 */
#include "engine/SynchronisedCall.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace nd {

// Shared with the posted calls, which may outlive this object in the dispatcher's queue.
struct SynchronisedCall::State {
    std::mutex mutex;
    std::condition_variable finished;
    bool cancelled = false;
    std::uint64_t posted = 0;
    std::uint64_t done = 0;
};

SynchronisedCall::SynchronisedCall(GuiDispatcher& dispatcher)
    : dispatcher_(dispatcher)
    , state_(std::make_shared<State>())
{
}

SynchronisedCall::~SynchronisedCall() { Cancel(); }

bool SynchronisedCall::Run(std::function<void()> call)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled)
            return false;
        ticket = ++state_->posted;
    }
    // Copying state_ into the closure keeps State alive for a queued call that outlives this
    // object.
    dispatcher_.Post([state = state_, call = std::move(call), ticket] {
        {
            std::lock_guard lock(state->mutex);
            if (state->cancelled)
                return;
        }
        // Mark the call done even when it throws, or the worker would wait forever.
        struct Done {
            State& state;
            std::uint64_t ticket;
            ~Done()
            {
                {
                    std::lock_guard lock(state.mutex);
                    state.done = ticket;
                }
                state.finished.notify_all();
            }
        } done { *state, ticket };
        call();
    });
    std::unique_lock lock(state_->mutex);
    state_->finished.wait(lock, [&] { return state_->done >= ticket || state_->cancelled; });
    // Checked after the wait, so a call that finished just before Cancel still reports false.
    return !state_->cancelled;
}

void SynchronisedCall::Cancel()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->cancelled = true;
    }
    state_->finished.notify_all();
}

} // namespace nd
