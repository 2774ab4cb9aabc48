// TThreadPriority: the priority a component asks for its worker thread.
// Thread: any; no allocation.
#pragma once

namespace nd {

enum class TThreadPriority {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The names of the values, in order, for the published-property tables.
inline const char* const kThreadPriorityNames[]
    = { "tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical" };

} // namespace nd
