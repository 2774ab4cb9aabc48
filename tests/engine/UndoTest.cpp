/*
 * Exercises an undo ring that snapshots streamed components. UndoSheet wires the ring to a fake
 * clock, 129 snapshot slots, a 1000 ms grouping interval and one test component A whose stream
 * link points at the ring. It also records the menu, timer and changed-component events. Changes
 * that come within the interval join one step. Pause moves the clock 2000 ms and ticks the ring,
 * so the next change starts a new step. The tests cover capacity, dropping the oldest step, the
 * interval boundary, exact redo, branching after an undo, jumping by UndoAvail, the events, a
 * disabled ring, the step setter and the application blocks.
 */
#include "engine/StreamPrimitives.h"
#include "engine/TzmWUndo.h"

#include "engine/SheetTestComponent.h"
#include "support/FakeUndoClock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nd::test {
namespace {

    // An undo ring of 129 snapshots, interval 1000 ms, over one test component "A" (0, 0, "").
    struct UndoSheet {
        // The tests advance now by hand, so no real time passes and each grouping decision is
        // exact.
        FakeUndoClock clock;
        Component form { nullptr };
        TzmWUndo* undo = new TzmWUndo(&form);
        TzmTestComponent* a = new TzmTestComponent(&form, "A");
        std::vector<std::pair<bool, bool>> menu;
        int timerEvents = 0;
        std::vector<Component*> changed;

        UndoSheet()
        {
            // The clock must be set before any change, so every step is timed by the fake clock.
            undo->SetClock(&clock);
            // 129 slots allow 128 undo steps, as the first test shows.
            undo->SetzmUndoSteps(129);
            undo->SetzmUndoInterval(1000);
            // This link is what sends A's changes to the ring. Without it nothing would be
            // snapshotted.
            a->zmStreamLink().SetzmUndo(undo);
            undo->OnzmUndoMenue = [this](Component*, bool canUndo, bool canRedo) {
                menu.emplace_back(canUndo, canRedo);
            };
            undo->OnzmUndoTimer = [this](Component*) { ++timerEvents; };
            undo->OnzmChangeComponent = [this](Component* c) { changed.push_back(c); };
        }

        void Change(int v) { a->SetzmTestInt(v); }
        // Longer than the interval, with the GUI timer ticking.
        void Pause()
        {
            // 2000 ms exceeds the 1000 ms interval. Tick lets the ring notice that the interval
            // has ended.
            clock.now += 2000;
            undo->Tick();
        }
        int Value() const { return a->zmTestInt(); }
    };

} // namespace

TEST(Undo, ringOf129SnapshotsUndoes128ChangesAndRedoesThemAll)
{
    UndoSheet s;
    for (int v = 1; v <= 128; ++v) {
        s.Change(v);
        s.Pause();
    }
    EXPECT_EQ(s.undo->zmUndoAvail(), 128);
    for (int step = 0; step < 128; ++step)
        s.undo->Undo();
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(s.undo->zmUndoAvail(), 0);
    // An undo at level 0 changes nothing.
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 0);
    for (int step = 0; step < 128; ++step)
        s.undo->Redo();
    EXPECT_EQ(s.Value(), 128);
    EXPECT_EQ(s.undo->zmUndoAvail(), 128);
}

TEST(Undo, the129thChangeDropsTheOldestStep)
{
    UndoSheet s;
    for (int v = 1; v <= 129; ++v) {
        s.Change(v);
        s.Pause();
    }
    EXPECT_EQ(s.undo->zmUndoAvail(), 128);
    // 130 undos against 128 available steps show that extra calls are ignored in both directions.
    for (int step = 0; step < 130; ++step)
        s.undo->Undo();
    EXPECT_EQ(s.Value(), 1); // the state before the first change is gone
    for (int step = 0; step < 130; ++step)
        s.undo->Redo();
    EXPECT_EQ(s.Value(), 129);
}

TEST(Undo, changesCloserThanTheIntervalFormOneStep)
{
    struct Case {
        std::uint64_t gapMs;
        int steps;
    };
    // A gap of 999 ms joins the step, and a gap equal to the interval, 1000 ms, already starts a
    // new one.
    for (const Case c : { Case { 200, 1 }, Case { 999, 1 }, Case { 1000, 2 }, Case { 1500, 2 } }) {
        SCOPED_TRACE(c.gapMs);
        UndoSheet s;
        s.Change(1);
        s.clock.now += c.gapMs;
        s.Change(2);
        EXPECT_EQ(s.undo->zmUndoAvail(), c.steps);
        s.undo->Undo();
        EXPECT_EQ(s.Value(), c.steps == 1 ? 0 : 1); // the state before the step's first change
    }
}

TEST(Undo, undoThenRedoReturnsExactlyIncludingChangesAfterTheLastSnapshot)
{
    UndoSheet s;
    s.a->Set(1, 1.5, "one");
    s.clock.now += 200;
    s.a->Set(2, 2.5, "two"); // joins the step: no snapshot holds this state
    // No snapshot holds the state 2, 2.5, "two". Redo still brings it back, so the state current
    // at the undo is kept for the redo.
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(s.a->zmTestText(), "");
    s.undo->Redo();
    EXPECT_EQ(s.Value(), 2);
    EXPECT_EQ(s.a->zmTestDouble(), 2.5);
    EXPECT_EQ(s.a->zmTestText(), "two");
}

TEST(Undo, changeRightAfterAnUndoIsItsOwnStepAndEndsTheRedoSteps)
{
    UndoSheet s;
    s.Change(1);
    s.Pause();
    s.Change(2);
    s.Pause();
    s.undo->Undo();
    ASSERT_EQ(s.Value(), 1);
    s.clock.now += 100; // within the interval the undo restarted
    s.Change(5);
    // After the undo to 1, two steps remain: 0 to 1, and the new 1 to 5.
    EXPECT_EQ(s.undo->zmUndoAvail(), 2);
    s.undo->Redo(); // nothing to redo: the change replaced the undone step
    EXPECT_EQ(s.Value(), 5);
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 1);
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 0);
    s.undo->Redo();
    s.undo->Redo();
    EXPECT_EQ(s.Value(), 5);
}

TEST(Undo, writingUndoAvailJumpsToThatLevel)
{
    UndoSheet s;
    for (int v = 1; v <= 3; ++v) {
        s.Change(v);
        s.Pause();
    }
    // Three changes give four snapshots holding 0 to 3. Writing n selects snapshot n counted from
    // 1 and reads back n - 1, so 4 gives value 3 and UndoAvail 3.
    s.undo->SetzmUndoAvail(1);
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(s.undo->zmUndoAvail(), 0);
    s.undo->SetzmUndoAvail(4);
    EXPECT_EQ(s.Value(), 3);
    EXPECT_EQ(s.undo->zmUndoAvail(), 3);
    s.undo->SetzmUndoAvail(2);
    EXPECT_EQ(s.Value(), 1);
    // 0, -1 and 5 lie outside the four snapshots and leave the value alone.
    for (int outside : { 0, -1, 5 }) {
        s.undo->SetzmUndoAvail(outside);
        EXPECT_EQ(s.Value(), 1);
    }
}

TEST(Undo, menuEventTellsWhetherUndoAndRedoArePossible)
{
    UndoSheet s;
    s.Change(1);
    s.undo->Undo();
    s.undo->Redo();
    // Each action here raises one menu event: change (true, false), undo (false, true), redo
    // (true, false).
    EXPECT_EQ(s.menu,
        (std::vector<std::pair<bool, bool>> { { true, false }, { false, true }, { true, false } }));
}

TEST(Undo, restoringTakesNoSnapshotButStillReportsChangedComponents)
{
    UndoSheet s;
    s.Change(1);
    s.Pause();
    s.Change(2);
    s.Pause();
    s.changed.clear();
    s.undo->Undo();
    // The undo leaves one step, with no snapshot added, yet it still reports A as changed.
    EXPECT_EQ(s.undo->zmUndoAvail(), 1);
    EXPECT_EQ(s.changed, std::vector<Component*> { s.a });
    EXPECT_FALSE(s.a->Changed()); // the restore resets the change marks
}

TEST(Undo, disabledRingTakesNoSnapshotsAndEnablingResetsTheChangeMarks)
{
    UndoSheet s;
    s.undo->SetzmEnabled(false);
    s.Change(1);
    s.Pause();
    EXPECT_EQ(s.undo->zmUndoAvail(), 0);
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 1);
    // A disabled ring still reports the change and leaves A's change mark set. Undo does nothing.
    EXPECT_EQ(s.changed.size(), 1u);
    ASSERT_TRUE(s.a->Changed());
    s.undo->SetzmEnabled(true);
    EXPECT_FALSE(s.a->Changed());
    // Exactly one timer event has been counted by the end of this sequence.
    EXPECT_EQ(s.timerEvents, 1);
}

TEST(Undo, endOfTheIntervalFiresTheTimerEventAndTheNextChangeCountsAsFirstAgain)
{
    UndoSheet s;
    int firstChanges = 0;
    s.a->zmOnChangeFirst = [&](Component*) { ++firstChanges; };
    s.Change(1);
    EXPECT_EQ(firstChanges, 1);
    // The first change of a step fires zmOnChangeFirst and starts the grouping timer.
    EXPECT_TRUE(s.undo->GroupingTimerRunning());
    s.clock.now += 999;
    s.undo->Tick();
    EXPECT_EQ(s.timerEvents, 0);
    s.Change(2);
    EXPECT_EQ(firstChanges, 1);
    // The clock is now 1999 ms after the first change and 1000 ms after the second.
    s.clock.now += 1000;
    s.undo->Tick();
    EXPECT_EQ(s.timerEvents, 1);
    EXPECT_FALSE(s.undo->GroupingTimerRunning());
    s.Change(3);
    EXPECT_EQ(firstChanges, 2);
}

TEST(Undo, undoStepsSetterIgnoresNonPositiveValuesAndEmptiesTheRing)
{
    Component form(nullptr);
    auto* undo = new TzmWUndo(&form);
    // A fresh ring has 2 steps and is enabled. 0 and -5 are ignored, and 1 << 30 is clamped to
    // kMaxUndoSteps.
    EXPECT_EQ(undo->zmUndoSteps(), 2);
    EXPECT_TRUE(undo->zmEnabled());
    undo->SetzmUndoSteps(0);
    undo->SetzmUndoSteps(-5);
    EXPECT_EQ(undo->zmUndoSteps(), 2);
    undo->SetzmUndoSteps(1 << 30);
    EXPECT_EQ(undo->zmUndoSteps(), kMaxUndoSteps);

    UndoSheet s;
    s.Change(1);
    s.Pause();
    // Resizing a used ring empties it: no step is left, and undo keeps the value 1.
    s.undo->SetzmUndoSteps(5);
    EXPECT_EQ(s.undo->zmUndoAvail(), 0);
    s.undo->Undo();
    EXPECT_EQ(s.Value(), 1);
}

TEST(Undo, snapshotsHoldTheApplicationBlocksToo)
{
    UndoSheet s;
    int setting = 7;
    // The size callback reserves 4 bytes for the int that the save callback writes before the
    // components. The load callback reads it back.
    s.undo->zmOnAddSizeBevoreComponents = [](int& size) { size += 4; };
    s.undo->zmOnSaveBevoreComponents = [&](Stream& st) { WriteInt(st, setting); };
    s.undo->zmOnLoadBevoreComponents
        = [&](Stream& st, const std::string&) { setting = ReadInt(st); };
    s.Change(1);
    setting = 8;
    s.undo->Undo();
    // Undo restores 7, the value from before the change, and redo restores 8, the value current at
    // the undo.
    EXPECT_EQ(setting, 7);
    s.undo->Redo();
    EXPECT_EQ(setting, 8);
}

} // namespace nd::test
