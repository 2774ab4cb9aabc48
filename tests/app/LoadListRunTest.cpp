// The load list's automatic run as a table: where it starts, which entry each step loads
// forwards, backwards, once and looping, when it stops, and the time a step takes.
#include "app/LoadListRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Twenty ticks of 0.05 s make one step of 1 s, the unit the tables count in.
    constexpr double kTick = 0.05;

    // Applies the steps as the list does: Goto, previous and next move the selection (nothing
    // past either end), StopRun switches the run off. Records the entry (from 1) each step loads,
    // 0 for the run stopping.
    struct RunDriver {
        // The run is the object under test; the driver plays the list that follows its steps.
        LoadListRun run;
        // The selection (from 0) and the entry count the run reads on each call.
        LoadListPosition position;
        // One number per step that did something: the entry loaded, from 1, or 0 where the run
        // stopped.
        std::vector<int> loaded;

        void Apply(const LoadListStep& step)
        {
            using Kind = LoadListStep::Kind;
            // A step that moves nowhere still loads and is recorded, for example Previous at the
            // first entry.
            int to = position.selected;
            switch (step.kind) {
            case Kind::None:
                return;
            case Kind::Goto:
                // Goto carries an entry number from 1; it is clamped to the list, so Goto 5 among
                // 3 entries selects index 2.
                to = std::clamp(step.number, 1, position.count) - 1;
                break;
            case Kind::Previous:
                to = std::max(position.selected - 1, 0);
                break;
            case Kind::Next:
                to = std::min(position.selected + 1, position.count - 1);
                break;
            case Kind::StopRun:
                // Stopping leaves the selection where it is.
                run.SetRun(false, position);
                loaded.push_back(0);
                return;
            }
            position.selected = to;
            loaded.push_back(to + 1);
        }
        // Switching the run on may already return a step, such as the jump to the starting entry.
        void Start() { Apply(run.SetRun(true, position)); }
        // Each tick advances the run by kTick; with the engine stopped the run receives false and,
        // as a test below shows, its clock stays still.
        void Ticks(int n, bool engineRunning = true)
        {
            for (int k = 0; k < n; ++k)
                Apply(run.Tick(engineRunning, kTick, position));
        }
    };

    TEST(LoadListRun, StepsForwardsBackwardsOnceAndLooping)
    {
        struct Case {
            const char* what;
            bool back;
            bool loop;
            int count;
            int selected; // before the start
            int steps;
            std::vector<int> loaded; // 0: the run stopped
        };
        const std::vector<Case> cases {
            { "forwards once", false, false, 3, 1, 4, { 1, 2, 3, 0 } },
            { "forwards looping", false, true, 3, 1, 5, { 1, 2, 3, 1, 2, 3 } },
            { "backwards once starts at the last", true, false, 3, 0, 4, { 3, 2, 1, 0 } },
            { "back and forth", true, true, 3, 0, 7, { 3, 2, 1, 2, 3, 2, 1, 2 } },
            { "two entries back and forth", true, true, 2, 0, 4, { 2, 1, 2, 1, 2 } },
        };
        for (const Case& c : cases) {
            RunDriver d;
            // Position fields in order: back, loop, selected, count.
            d.position = { c.back, c.loop, c.selected, c.count };
            d.run.SetStepSeconds(1.0);
            d.Start();
            // The start loads one entry and each step loads one more; the loop ends once the run
            // stops counting, so "forwards once" records start, two steps and a stop (1, 2, 3, 0)
            // and never uses its fourth step.
            for (int s = 0; s < c.steps && d.run.Counting(); ++s)
                d.Ticks(20); // 20 ticks of 0.05 s: one step of 1 s
            EXPECT_EQ(d.loaded, c.loaded) << c.what;
        }
    }

    TEST(LoadListRun, OneStepPerStepTimeAndNoneWhileTheEngineStands)
    {
        RunDriver d;
        d.position = { false, true, 0, 3 };
        d.run.SetStepSeconds(0.3);
        d.Start();
        d.Ticks(5);
        EXPECT_EQ(d.loaded, (std::vector<int> { 1 })) << "5 ticks are 0.25 s";
        // 0.25 s of a 0.3 s step is 83 percent.
        EXPECT_EQ(d.run.ProgressPercent(), 83);
        d.Ticks(10, false);
        EXPECT_EQ(d.loaded, (std::vector<int> { 1 })) << "a stopped engine stops the clock";
        EXPECT_NEAR(d.run.ElapsedSeconds(), 0.25, 1e-12);
        d.Ticks(1);
        // The clock resumes at 0.25 s, so a single tick completes the step, and the progress
        // starts again from 0.
        EXPECT_EQ(d.loaded, (std::vector<int> { 1, 2 })) << "the sixth tick makes 0.3 s";
        EXPECT_EQ(d.run.ProgressPercent(), 0);
        d.Ticks(6);
        EXPECT_EQ(d.loaded, (std::vector<int> { 1, 2, 3 }));
    }

    TEST(LoadListRun, OnlyTheFirstStartJumpsToTheStartAndTheCounterFollowsTheSwitch)
    {
        RunDriver d;
        // With forward and no loop the start jumps to entry 1 even though index 2 is selected.
        d.position = { false, false, 2, 4 };
        d.Start();
        EXPECT_EQ(d.loaded, (std::vector<int> { 1 }));
        d.Ticks(20);
        EXPECT_EQ(d.position.selected, 1);
        d.run.SetRun(false, d.position);
        // While the run is off, ticks don't step, and the 40 ticks aren't saved up for later.
        d.Ticks(40);
        EXPECT_EQ(d.loaded, (std::vector<int> { 1, 2 })) << "off: no steps";
        d.Start();
        EXPECT_EQ(d.loaded, (std::vector<int> { 1, 2 })) << "a later start goes on from here";
        d.Ticks(19);
        // Starting again restarts the step time; 19 ticks fall short and the 20th steps.
        EXPECT_EQ(d.loaded.size(), 2u) << "the step time starts again with the run";
        d.Ticks(1);
        EXPECT_EQ(d.loaded, (std::vector<int> { 1, 2, 3 }));
    }

    TEST(LoadListRun, SwitchingTheBackSwitchHeadsBackwards)
    {
        RunDriver d;
        d.position = { true, true, 0, 3 };
        d.Start();
        // Going back with loop from entry 3: three steps reach entry 1 and turn around to entry 2.
        d.Ticks(60);
        EXPECT_EQ(d.loaded, (std::vector<int> { 3, 2, 1, 2 })) << "heading forwards again";
        // After the switch, the next step heads backwards from entry 2 to entry 1.
        d.run.SetRunBack();
        d.Ticks(20);
        EXPECT_EQ(d.loaded.back(), 1);
    }

} // namespace
} // namespace nd::test
