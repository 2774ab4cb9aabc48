// TDXGrainBlock: what every generator and grain of a granular node needs of the current block:
// the output blocks, the recording ring, the window table and the time base.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <span>

namespace nd {

struct TDXGrainBlock {
    std::int32_t* Out0 = nullptr; // the node's own block (left)
    std::int32_t* Out1 = nullptr; // the first channel's block (right), or nil
    std::int32_t* OutExtra = nullptr; // the generator's extra channel, or nil; set per generator
    int Count = 0; // samples in this block
    bool Recording = false; // the trigger flag at block start
    std::span<const std::int32_t> Ring; // the recording ring (at least one entry)
    std::int32_t WritePos = 0; // ring write index at block start, before this block is recorded
    std::int32_t RingLength = 0;
    std::span<const std::int32_t> Table; // the window (at least one entry)
    double Time = 0.0; // modulation time base at block start, radians
    double TimeStep = 0.0; // 2 pi / sample rate
};

} // namespace nd
