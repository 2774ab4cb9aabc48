/*
 * Decides the load list's automatic steps. SetRun starts or stops the step counter, Tick adds
 * timer intervals until the step time is reached, and Choose picks the step from the selection and
 * the back and loop switches. goingBack_ carries the direction of a back-and-forth run from one
 * step to the next.
 */
#include "app/LoadListRun.h"

#include <algorithm>
#include <cmath>

namespace nd {
namespace LoadListRunSteps {

    // Ticks add up in binary fractions: twenty ticks of 0.05 s must make a step of 1 s.
    constexpr double kTimeTolerance = 1e-9;

    LoadListStep Step(LoadListStep::Kind kind, int number = 0) { return { kind, number }; }

} // namespace LoadListRunSteps

LoadListStep LoadListRun::SetRun(bool on, const LoadListPosition& position)
{
    using LoadListRunSteps::Step;
    LoadListStep first;
    // Only the first start jumps to an entry, the last one (count, 1-based) when running back.
    // Later starts return None and go on from the selection.
    if (on && firstRun_) {
        if (position.back) {
            goingBack_ = true;
            first = Step(LoadListStep::Kind::Goto, position.count);
        } else {
            first = Step(LoadListStep::Kind::Goto, 1);
        }
        firstRun_ = false;
    }
    counting_ = on;
    elapsed_ = 0.0;
    return first;
}

LoadListStep LoadListRun::Tick(
    bool engineRunning, double intervalSeconds, const LoadListPosition& position)
{
    if (!counting_ || !engineRunning)
        return {};
    elapsed_ += intervalSeconds;
    if (elapsed_ + LoadListRunSteps::kTimeTolerance < stepSeconds_)
        return {};
    const LoadListStep step = Choose(position);
    elapsed_ = 0.0;
    return step;
}

LoadListStep LoadListRun::Choose(const LoadListPosition& p)
{
    using Kind = LoadListStep::Kind;
    using LoadListRunSteps::Step;
    const bool atTop = p.selected <= 0;
    const bool atBottom = p.selected >= p.count - 1;
    if (!p.back) {
        if (!atBottom)
            return Step(Kind::Next);
        return p.loop ? Step(Kind::Goto, 1) : Step(Kind::StopRun);
    }
    if (!p.loop)
        return atTop ? Step(Kind::StopRun) : Step(Kind::Previous);
    // Back and loop together run back and forth. With three entries, heading back from 2 gives
    // Previous, Previous, then Next at 0 with goingBack_ cleared.
    if (goingBack_) {
        if (!atTop)
            return Step(Kind::Previous);
        goingBack_ = false;
        return Step(Kind::Next);
    }
    if (!atBottom)
        return Step(Kind::Next);
    goingBack_ = true;
    return Step(Kind::Previous);
}

int LoadListRun::ProgressPercent() const
{
    // A zero, negative or NaN step time reports 0 instead of dividing; otherwise 0.25 s of 1 s
    // truncates to 25.
    if (!(stepSeconds_ > 0.0))
        return 0;
    return static_cast<int>(std::clamp(elapsed_ / stepSeconds_ * 100.0, 0.0, 100.0));
}

} // namespace nd
