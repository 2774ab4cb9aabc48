// SynchronisedCall: a worker thread runs a call on the GUI thread and waits until it has run.
// Unlike a plain blocking call it can be cancelled from the GUI thread, so stopping a worker from
// the GUI thread never waits for a call that only the (now blocked) GUI thread could run.
// Thread: Run on one worker thread; Cancel on the GUI thread.
#pragma once

#include "engine/GuiDispatcher.h"

#include <functional>
#include <memory>

namespace nd {

class SynchronisedCall {
public:
    explicit SynchronisedCall(GuiDispatcher& dispatcher);
    ~SynchronisedCall();
    SynchronisedCall(const SynchronisedCall&) = delete;
    SynchronisedCall& operator=(const SynchronisedCall&) = delete;

    // Posts call to the GUI thread and waits for it. Returns true when it ran; false once Cancel
    // was called: the call then never starts, or, when Cancel came from inside it, is still on
    // the GUI thread's stack, so the worker must not touch what the call uses.
    bool Run(std::function<void()> call);
    // A queued call that has not started never will, a waiting Run returns, and every later Run
    // returns false at once.
    void Cancel();

private:
    struct State;
    GuiDispatcher& dispatcher_;
    std::shared_ptr<State> state_;
};

} // namespace nd
