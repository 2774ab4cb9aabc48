// TzmDXAnalyseMorph: the progress of a parameter morph in percent, for a progress bar. Starting a
// morph sets the progress to 0; it then glides to 100 with the node's morph time, by the same law
// as every glided parameter.
// Thread: Process on the audio thread (lock-free, no allocation); setters, messages and MorphStop
// on the GUI thread.
#pragma once

#include "engine/TzmDXTrans.h"

#include <atomic>

namespace nd {

class TzmDXAnalyseMorph : public TzmDXTrans {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXAnalyseMorph(Component* owner);

    // Round(progress); writing is ignored.
    std::int32_t zmDXMorphProz() const;
    void SetzmDXMorphProz(std::int32_t) { }
    // True while a morph runs. Writing true starts one (unless a stop locked it out); writing
    // false releases that lock.
    bool zmDXMorphStart() const { return start_.load(std::memory_order_relaxed); }
    void SetzmDXMorphStart(bool start);

    double Progress() const { return progress_.load(std::memory_order_relaxed); }
    bool Locked() const { return locked_; }

    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    // Ends the progress at 100 and locks out restarts until zmDXMorphStart is written false.
    void MorphStop() override;

private:
    // What the GUI asked Process to do with the progress; the last request wins.
    enum Request : int { kNone, kRestart, kFinish };

    void Ask(Request request, double progress);

    std::atomic<double> progress_ { 100.0 };
    std::atomic<bool> start_ { false };
    std::atomic<int> request_ { kNone };
    bool locked_ = false; // GUI thread
};

} // namespace nd
