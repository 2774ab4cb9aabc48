// Asks for real-time (SCHED_FIFO) scheduling of the calling thread where the system grants it
// (an rtprio limit, or the privilege); a thread that does not get it runs on as a plain one.
// Thread: any; affects only the calling thread.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace nd {

// The audio threads take this priority; helpers that must answer promptly but yield to the
// audio (MIDI reception) take a lower one.
inline constexpr int kAudioThreadPriority = 10;
inline constexpr int kMidiThreadPriority = 5;

// True when the system granted it.
inline bool AskForRealTimeScheduling(int priority) noexcept
{
    sched_param param {};
    param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), priority);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

} // namespace nd
