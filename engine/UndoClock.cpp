/*
 * Supplies the default undo clock, which gives milliseconds of std::chrono::steady_clock. That
 * clock never runs backwards, so changes to the wall clock do not affect grouping. SteadyUndoClock
 * returns one function-local static instance.
 */
#include "engine/UndoClock.h"

#include <chrono>

namespace nd {
namespace {

    class SteadyClock final : public UndoClock {
    public:
        std::uint64_t NowMs() override
        {
            return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                                                  .count());
        }
    };

} // namespace

UndoClock& SteadyUndoClock()
{
    static SteadyClock clock;
    return clock;
}

} // namespace nd
