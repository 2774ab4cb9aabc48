/*
 * Keeps undo and redo as a ring of full-sheet snapshots. ComponentChanging takes a snapshot before
 * a change unless a grouping interval is open. Undo, Redo and SetzmUndoAvail move Cur and reload
 * its slot through LoadFromStream, and FireMenu reports which directions are possible. The
 * interval is a start time that Tick compares with the clock, and restoring_ keeps Restore's own
 * loads from counting as changes.
 */
#include "engine/TzmWUndo.h"

#include "engine/ClassInfoBuilder.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmWUndo::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWUndo>("TzmWUndo", &TzmWStreamList::StaticClassInfo())
              .Integer("zmUndoSteps", &TzmWUndo::zmUndoSteps, &TzmWUndo::SetzmUndoSteps)
              .Integer("zmUndoAvail", &TzmWUndo::zmUndoAvail, &TzmWUndo::SetzmUndoAvail)
              .Integer("zmUndoInterval", &TzmWUndo::zmUndoInterval, &TzmWUndo::SetzmUndoInterval)
              .Boolean("zmEnabled", &TzmWUndo::zmEnabled, &TzmWUndo::SetzmEnabled)
              .Build();
    return info;
}

TzmWUndo::TzmWUndo(Component* owner)
    : TzmWStreamList(owner)
{
    SetzmUndoSteps(2);
}

int TzmWUndo::Distance(int from, int to) const
{
    // Counts steps forward around the ring: with 5 slots, Distance(3, 1) is 1 - 3 + 5 = 3.
    return to >= from ? to - from : to - from + zmUndoSteps();
}

void TzmWUndo::SetzmUndoSteps(int steps)
{
    if (steps <= 0)
        return;
    // Resizing discards every snapshot, so the indices restart at slot 0 and any open interval
    // ends.
    snapshots_.clear();
    snapshots_.resize(static_cast<std::size_t>(std::min(steps, kMaxUndoSteps)));
    cur_ = head_ = tail_ = 0;
    timerRunning_ = false;
}

void TzmWUndo::SetzmEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled) {
        ResetChangeMarks();
        if (OnzmUndoTimer)
            OnzmUndoTimer(this);
    }
}

void TzmWUndo::TakeSnapshot(bool advance)
{
    tail_ = cur_;
    MemoryStream& slot = snapshots_[static_cast<std::size_t>(tail_)];
    slot.Clear();
    SaveToStream(slot);
    if (advance) {
        cur_ = Next(cur_);
        // A ring of N slots therefore keeps at most N - 1 steps back. With 2 slots, the second
        // snapshot moves Cur from 1 to 0, onto Head, so Head moves to 1.
        if (cur_ == head_)
            head_ = Next(head_); // the oldest step is dropped
    }
    // Setting Tail to Cur discards any redo steps past the new position.
    tail_ = cur_;
}

void TzmWUndo::Restore()
{
    MemoryStream& slot = snapshots_[static_cast<std::size_t>(cur_)];
    slot.Seek(0);
    restoring_ = true;
    try {
        LoadFromStream(slot);
    } catch (...) {
        // restoring_ is cleared on failure too; otherwise every later change would be skipped by
        // the undo list.
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    ResetChangeMarks();
}

void TzmWUndo::FireMenu()
{
    if (OnzmUndoMenue)
        OnzmUndoMenue(this, cur_ != head_, cur_ != tail_);
}

void TzmWUndo::StartTimer(bool groupsChanges)
{
    timerRunning_ = true;
    timerGroupsChanges_ = groupsChanges;
    timerStartMs_ = clock_->NowMs();
}

void TzmWUndo::Tick()
{
    if (!timerRunning_ || clock_->NowMs() - timerStartMs_ < intervalMs_)
        return;
    timerRunning_ = false;
    if (OnzmUndoTimer)
        OnzmUndoTimer(this);
    ResetChangeMarks();
}

void TzmWUndo::ComponentChanging(TzmWStream* component)
{
    TzmWStreamList::ComponentChanging(component);
    if (enabled_ && !restoring_) {
        // Grouping follows the time that passed, not whether the GUI timer got to run.
        Tick();
        // Only a change joins an open step: a change right after undo or redo must take its
        // own snapshot, or it could not be undone and redo would overwrite it.
        if (!(timerRunning_ && timerGroupsChanges_)) {
            TakeSnapshot(true);
            FireMenu();
        }
        // The interval restarts on every change, so changes less than the interval apart chain
        // into one step. With 1000 ms, changes at 0, 600 and 1500 ms share one snapshot.
        StartTimer(true);
    }
    if (OnzmChangeComponent)
        OnzmChangeComponent(component);
}

void TzmWUndo::Undo()
{
    if (!enabled_)
        return;
    if (cur_ != head_) {
        if (cur_ == tail_)
            TakeSnapshot(false); // keep the present state, so redo can return to it
        cur_ = Prev(cur_);
        Restore();
        FireMenu();
    }
    StartTimer(false);
}

void TzmWUndo::Redo()
{
    if (!enabled_)
        return;
    if (cur_ != tail_) {
        cur_ = Next(cur_);
        Restore();
        FireMenu();
    }
    StartTimer(false);
}

void TzmWUndo::SetzmUndoAvail(int level)
{
    if (!enabled_ || level <= 0 || level > Distance(head_, tail_) + 1)
        return;
    if (cur_ == tail_)
        TakeSnapshot(false);
    cur_ = (head_ + level - 1) % zmUndoSteps();
    Restore();
    FireMenu();
    StartTimer(false);
}

} // namespace nd
