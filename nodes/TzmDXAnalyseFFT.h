// TzmDXAnalyseFFT: a window table with a frame buffer beside it, the data a spectrum display
// works on. The node computes nothing itself.
// Thread: GUI; may allocate. The audio thread never touches the frame.
#pragma once

#include "engine/EngineLimits.h"
#include "nodes/TzmDXTransTableWindow.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nd {

// One frame entry: two 4-byte values.
using TDXFFTFrameEntry = std::array<std::int32_t, 2>;

class TzmDXAnalyseFFT : public TzmDXTransTableWindow {
    ND_COMPONENT_CLASS
public:
    // The most entries a frame may have; larger sizes are refused.
    static constexpr std::int32_t kMaxFrameSize = kMaxFftFrameSize;

    explicit TzmDXAnalyseFFT(Component* owner);

    std::int32_t zmDXFrameSize() const { return static_cast<std::int32_t>(frame_.size()); }
    // A new size gives a new frame of zeros; sizes below 1 or above kMaxFrameSize are ignored.
    void SetzmDXFrameSize(std::int32_t size);

    std::vector<TDXFFTFrameEntry>& Frame() { return frame_; }
    const std::vector<TDXFFTFrameEntry>& Frame() const { return frame_; }

private:
    std::vector<TDXFFTFrameEntry> frame_;
};

} // namespace nd
