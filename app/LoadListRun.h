// The automatic run of the load list: which step to take when the run starts and on every tick
// of the graphics timer, forwards, backwards, once or looping, one step per step time. It knows
// nothing of sheets: the steps it answers are program actions the caller performs.
// Thread: GUI; no allocation.
#pragma once

namespace nd {

struct LoadListStep {
    enum class Kind { None, Goto, Previous, Next, StopRun };
    Kind kind = Kind::None;
    int number = 0; // Goto: the entry, counted from 1

    bool operator==(const LoadListStep&) const = default;
};

// The run switches as the options hold them, and where the selection stands.
struct LoadListPosition {
    bool back = false;
    bool loop = false;
    int selected = -1; // 0-based; -1 none
    int count = 0;
};

class LoadListRun {
public:
    static constexpr double kDefaultStepSeconds = 1.0;

    // Switches the step counter on or off and restarts the step time. The first start since
    // the program started begins at the first entry, or the last when running backwards.
    LoadListStep SetRun(bool on, const LoadListPosition& position);
    // Switching the back switch either way makes a back-and-forth run head backwards.
    void SetRunBack() { goingBack_ = true; }
    bool Counting() const { return counting_; }
    bool GoingBack() const { return goingBack_; }

    // One tick of intervalSeconds: nothing while the engine is stopped or the counter is off;
    // a step once the step time has passed.
    LoadListStep Tick(bool engineRunning, double intervalSeconds, const LoadListPosition& position);

    double StepSeconds() const { return stepSeconds_; }
    void SetStepSeconds(double seconds) { stepSeconds_ = seconds; }
    double ElapsedSeconds() const { return elapsed_; }
    // How far the present step has come, 0 to 100.
    int ProgressPercent() const;

private:
    LoadListStep Choose(const LoadListPosition& position);

    double stepSeconds_ = kDefaultStepSeconds;
    double elapsed_ = 0.0;
    bool counting_ = false;
    bool goingBack_ = false;
    bool firstRun_ = true;
};

} // namespace nd
