// TzmDXTransPanIn: crossfades between its inputs, spaced evenly over the pan scale 0 .. 1. Only
// the one or two inputs next to the pan position are computed in a cycle.
// Thread: GetOutput and Process run on the audio thread (lock-free, no allocation); setters,
// messages and the input list on the GUI thread.
#pragma once

#include "nodes/TzmDXTransPanOut.h"

namespace nd {

class TzmDXTransPanIn : public TzmDXTransPanOut {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransPanIn(Component* owner);

    // One target per input.
    void UpdatePanCount() override;
    void InputsChanged() override;
    void ChannelsChanged() override { }
    // Pulls only the inputs around the pan position; with fewer than two inputs it pulls nothing
    // and keeps delivering what it delivered before.
    const std::int32_t* GetOutput(int count, bool toggle) override;
    // Chooses and pulls the inputs and sets what GetOutput delivers (inside one glide block).
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;

private:
    const std::int32_t* PullInput(int index, int count) const;

    bool pullToggle_ = false; // audio thread: the parity of the cycle being computed
};

} // namespace nd
