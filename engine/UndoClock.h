// The millisecond clock the undo list's grouping interval is measured with; tests put in their
// own so grouping does not depend on how fast they run.
// Thread: GUI.
#pragma once

#include <cstdint>

namespace nd {

class UndoClock {
public:
    virtual ~UndoClock() = default;
    virtual std::uint64_t NowMs() = 0;
};

// The steady clock of the machine; what the undo list uses unless told otherwise.
UndoClock& SteadyUndoClock();

} // namespace nd
