// The midi suite's operator new counts, per thread, how often it was called, so a test can show
// that a path allocates nothing per message.
// Thread: any; each thread reads its own count.
#pragma once

#include <cstdint>

namespace nd::test {

std::uint64_t AllocationsOnThisThread() noexcept;

} // namespace nd::test
