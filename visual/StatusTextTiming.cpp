/*
 * Implements the interval counter, the blink phase and the event-text tick. EventTextTick ends the
 * interval at once when an event was marked. It then steps the counter and, at an interval's end,
 * takes and clears the mark as the lit state.
 */
#include "visual/StatusTextTiming.h"

namespace nd {

bool IntervalCounter::SetInterval(int ticks)
{
    if (ticks <= 0)
        return false;
    interval_ = ticks;
    return true;
}

bool IntervalCounter::Step()
{
    // counter_ runs from 0 to interval_, so with interval 10 Step returns true on every eleventh
    // call.
    if (counter_ < interval_) {
        ++counter_;
        return false;
    }
    counter_ = 0;
    return true;
}

bool BlinkPhase::Next(bool value, bool blink)
{
    // Only a true value with blinking on flips the phase. Any other case shows the value unchanged
    // and leaves the phase where it was.
    if (!(blink && value))
        return value;
    const bool shown = lit_;
    lit_ = !lit_;
    return shown;
}

std::optional<bool> EventTextTick(IntervalCounter& counter, EventHold& hold)
{
    if (hold.Seen())
        counter.ElapseAtNextStep();
    if (!counter.Step())
        return std::nullopt;
    return hold.TakeLit();
}

} // namespace nd
