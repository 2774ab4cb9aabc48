// Runs a step when the scope ends, however it ends: for state that must be put back after an
// operation that may throw (a timer switched off during a load, options a sheet replaced).
// Thread: any; the step runs on the thread that leaves the scope.
#pragma once

#include <utility>

namespace nd {

template <class Step> class ScopeExit {
public:
    explicit ScopeExit(Step step)
        : step_(std::move(step))
    {
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { step_(); }

private:
    Step step_;
};

} // namespace nd
