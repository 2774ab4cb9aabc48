// TzmDXTransDelay: the delay node of the sound graph. With a second input the delay follows it,
// sample by sample: zmDXDelaySampleCount + Round(control * zmDXControlDepth), without a glide.
// Thread: setters, messages and stream operations on the GUI thread (may allocate); Process on
// the audio thread (lock-free, no allocation).
#pragma once

#include "nodes/TzmDXTransDelayCustom.h"

#include <atomic>

namespace nd {

class TzmDXTransDelay : public TzmDXTransDelayCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransDelay(Component* owner);
    ~TzmDXTransDelay() override;

    // Delay samples per unit of the control input (undoable); non-finite values are ignored.
    double zmDXControlDepth() const { return controlDepth_.load(std::memory_order_relaxed); }
    void SetzmDXControlDepth(double depth);

    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    std::atomic<double> controlDepth_ { 0.1 };
};

} // namespace nd
