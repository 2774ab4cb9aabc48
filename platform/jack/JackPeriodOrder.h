// Tells ThreadSanitizer how JACK orders the clients of one period: the library hands the cycle
// from client to client through futexes in shared memory that the sanitizer cannot see, so a
// client reading what another wrote in the same period would look like a race. Every process
// callback calls JackPeriodBegins first and JackPeriodEnds last. Outside a ThreadSanitizer build
// both do nothing.
// Thread: JACK process threads; lock-free, no allocation.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace nd {

#if defined(__SANITIZE_THREAD__)
inline char jackPeriodToken = 0;
inline void JackPeriodBegins() noexcept { __tsan_acquire(&jackPeriodToken); }
inline void JackPeriodEnds() noexcept { __tsan_release(&jackPeriodToken); }
#else
inline void JackPeriodBegins() noexcept { }
inline void JackPeriodEnds() noexcept { }
#endif

} // namespace nd
