// Tells ThreadSanitizer how JACK orders the clients of one period: the library hands the cycle
// from client to client through futexes in shared memory that the sanitizer cannot see, so a
// client reading what another wrote in the same period would look like a race. Every process
// callback calls JackPeriodBegins first and JackPeriodEnds last. Outside a ThreadSanitizer build
// both do nothing.
// Thread: JACK process threads; lock-free, no allocation.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
// ThreadSanitizer's own annotations (its runtime defines them).
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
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

// A scope whose reads (or writes) of memory that a thread of another library hands over are
// kept out of ThreadSanitizer's view, where that library's process threads (RtMidi's) cannot
// call JackPeriodBegins and JackPeriodEnds, or hand over through JACK's own lock-free ring
// buffer, whose ordering the sanitizer cannot see either. Outside a ThreadSanitizer build it
// does nothing.
enum class JackUnseenAccess { Reads, Writes };
template <JackUnseenAccess kind> class JackUnseenScope {
public:
#if defined(__SANITIZE_THREAD__)
    explicit JackUnseenScope(bool active = true) noexcept
        : active_(active)
    {
        if (!active_)
            return;
        if constexpr (kind == JackUnseenAccess::Reads)
            AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        else
            AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~JackUnseenScope()
    {
        if (!active_)
            return;
        if constexpr (kind == JackUnseenAccess::Reads)
            AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
        else
            AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    }

private:
    const bool active_;
#else
    explicit JackUnseenScope(bool = true) noexcept { }
#endif
    JackUnseenScope(const JackUnseenScope&) = delete;
    JackUnseenScope& operator=(const JackUnseenScope&) = delete;
};

} // namespace nd
