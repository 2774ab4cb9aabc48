// TzmWUndo: the undo/redo ring of sheet snapshots with its grouping interval.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmWStream.h"
#include "engine/TzmWStreamList.h"
#include "engine/UndoClock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace nd {

using TzmUndoMenueEvent
    = std::function<void(Component* sender, bool undoEnabled, bool redoEnabled)>;

// More snapshots than this are never kept, whatever zmUndoSteps is set to.
inline constexpr int kMaxUndoSteps = 10000;

// The ring holds zmUndoSteps snapshots (full sheets, application blocks included): Head is the
// oldest, Cur the one the present state belongs to, Tail the slot of the present state. The
// first change after a pause takes a snapshot of the state before it; changes that follow each
// other within zmUndoInterval join that step.
class TzmWUndo : public TzmWStreamList {
    ND_COMPONENT_CLASS
public:
    explicit TzmWUndo(Component* owner);

    int zmUndoSteps() const { return static_cast<int>(snapshots_.size()); }
    // Ignores values <= 0; otherwise empties the ring and makes that many slots (at most
    // kMaxUndoSteps).
    void SetzmUndoSteps(int steps);
    // How many steps back are possible.
    int zmUndoAvail() const { return Distance(head_, cur_); }
    // Jumps to level (1 is the oldest snapshot, zmUndoAvail() + 1 the present position).
    void SetzmUndoAvail(int level);
    std::uint32_t zmUndoInterval() const { return intervalMs_; }
    void SetzmUndoInterval(std::uint32_t ms) { intervalMs_ = ms; }
    bool zmEnabled() const { return enabled_; }
    void SetzmEnabled(bool enabled);

    TzmUndoMenueEvent OnzmUndoMenue;
    TNotifyEvent OnzmUndoTimer;
    TNotifyEvent OnzmChangeComponent; // the changed component is the sender

    void Undo();
    void Redo();

    void ComponentChanging(TzmWStream* component) override;

    // The clock the grouping interval runs on; null restores the steady clock. Not owned.
    void SetClock(UndoClock* clock) { clock_ = clock ? clock : &SteadyUndoClock(); }
    // Called by the GUI timer: closes the grouping interval once it has run out.
    void Tick();
    bool GroupingTimerRunning() const { return timerRunning_; }

private:
    int Next(int i) const { return i + 1 == zmUndoSteps() ? 0 : i + 1; }
    int Prev(int i) const { return i == 0 ? zmUndoSteps() - 1 : i - 1; }
    int Distance(int from, int to) const;
    void TakeSnapshot(bool advance);
    void Restore();
    void FireMenu();
    // groupsChanges: whether a change while the interval runs joins the open step (after a
    // change) or starts a new one (after undo, redo or a jump).
    void StartTimer(bool groupsChanges);

    std::vector<MemoryStream> snapshots_;
    int cur_ = 0;
    int head_ = 0;
    int tail_ = 0;
    bool restoring_ = false;
    bool enabled_ = true;
    std::uint32_t intervalMs_ = 1000;
    UndoClock* clock_ = &SteadyUndoClock();
    bool timerRunning_ = false;
    bool timerGroupsChanges_ = false;
    std::uint64_t timerStartMs_ = 0;
};

} // namespace nd
