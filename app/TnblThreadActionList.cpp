#include "app/TnblThreadActionList.h"

namespace nd {

void TnblThreadActionList::Post(int action, Component* sender, double value)
{
    if (!IsActionNumber(action))
        return;
    const TnblActionRecord record { static_cast<std::uint8_t>(action), value, sender };
    const std::lock_guard lock(mutex_);
    records_.push_back(record);
}

TnblActionRecord TnblThreadActionList::Take()
{
    const std::lock_guard lock(mutex_);
    if (records_.empty())
        return {};
    TnblActionRecord first = records_.front();
    records_.pop_front();
    if (!IsContinuousAction(first.Action))
        return first;
    // One pass up to the first press or toggle: records of the same action give up their value
    // and go, the others close ranks in order.
    auto kept = records_.begin();
    auto scan = records_.begin();
    for (; scan != records_.end() && IsContinuousAction(scan->Action); ++scan) {
        if (scan->Action == first.Action)
            first.Value = scan->Value;
        else
            *kept++ = *scan;
    }
    records_.erase(kept, scan);
    return first;
}

} // namespace nd
