// The locked queue of program actions posted from any thread and drained by the GUI thread.
// Thread: any for Post and Take; each holds a mutex only for the queue operation; may allocate.
#pragma once

#include "app/ActionTable.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace nd {

class Component;

struct TnblActionRecord {
    std::uint8_t Action = EmptyAction;
    double Value = 0.0;
    // Who posted it, so that a performed action is not echoed back to its source. The queue
    // never dereferences it.
    Component* Sender = nullptr;

    bool IsEmpty() const { return Action == EmptyAction; }
};

class TnblThreadActionList {
public:
    // Appends a record. Numbers outside the table are dropped: such a record would read as the
    // empty one and end a drain early.
    void Post(int action, Component* sender, double value);

    // The oldest record, or the empty record when nothing is queued. When its action is
    // continuous, later records of the same action are folded into it (the newest value wins,
    // the sender stays the first one's) up to the first record of a press or toggle, which keeps
    // its place so that on/off pairs and double toggles all arrive in order.
    TnblActionRecord Take();

private:
    std::mutex mutex_;
    std::deque<TnblActionRecord> records_;
};

} // namespace nd
