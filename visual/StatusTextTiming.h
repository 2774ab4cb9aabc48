// StatusTextTiming: the timing of the status texts: the interval counter that paces their
// queries, the blink phase of a flag text, and the hold of an event text that stays lit for a
// whole interval after the last event.
// Thread: GUI, except EventHold::Mark, which any thread may call (a message from the MIDI thread).
#pragma once

#include <atomic>
#include <optional>

namespace nd {

inline constexpr int kDefaultTextInterval = 10;

// Counts ticks; Step reports the end of an interval once every interval + 1 ticks.
class IntervalCounter {
public:
    int Interval() const { return interval_; }
    // Intervals of 0 or less are refused; returns whether the interval was taken.
    bool SetInterval(int ticks);
    bool Step();
    // The next Step ends the interval (an immediate update).
    void ElapseAtNextStep() { counter_ = interval_; }

private:
    int interval_ = kDefaultTextInterval;
    int counter_ = 0;
};

// A flag text blinks while its flag is true: lit and dark on alternate intervals, starting lit.
class BlinkPhase {
public:
    // The state to show at the end of an interval.
    bool Next(bool value, bool blink);
    void Restart() { lit_ = true; }

private:
    bool lit_ = true;
};

// An event text lights at the tick after an event and goes dark an interval after the last one.
class EventHold {
public:
    void Mark() { seen_.store(true, std::memory_order_relaxed); }
    bool Seen() const { return seen_.load(std::memory_order_relaxed); }
    // At the end of an interval: lit when an event was seen since the last end; clears the mark.
    bool TakeLit() { return seen_.exchange(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> seen_ { false };
};

// One tick of an event text: an event seen since the last tick ends the interval at once. Returns
// the state to show when an interval ended.
std::optional<bool> EventTextTick(IntervalCounter& counter, EventHold& hold);

} // namespace nd
