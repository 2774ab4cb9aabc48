// An undo clock the test moves by hand, so grouping never depends on how fast a test runs.
// Thread: test main thread.
#pragma once

#include "engine/UndoClock.h"

#include <cstdint>

namespace nd::test {

class FakeUndoClock final : public UndoClock {
public:
    std::uint64_t NowMs() override { return now; }
    std::uint64_t now = 1000;
};

} // namespace nd::test
