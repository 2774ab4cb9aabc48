// ScopeCapture: the arithmetic of the oscilloscope capture: waits for an upward zero crossing,
// then records the following samples until the capture memory is full.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <span>

namespace nd {

struct ScopeCapture {
    bool armed = false;
    std::int32_t position = 0; // next entry of the capture memory
    std::int32_t previous = 0; // the last sample seen while waiting

    // Drops a capture under way and waits for the next crossing.
    void Rearm() noexcept
    {
        armed = false;
        position = 0;
    }

    // Scans in; while armed, records into memory from position on. Returns true when memory is
    // full: the capture is complete and the rest of in is ignored. A memory shorter than the
    // position reached completes the capture at the next sample.
    bool Process(std::span<const std::int32_t> in, std::span<std::int32_t> memory) noexcept
    {
        const auto length = static_cast<std::int64_t>(memory.size());
        for (std::int32_t x : in) {
            if (armed) {
                if (position < length)
                    memory[static_cast<std::size_t>(position++)] = x;
                if (position >= length) {
                    position = 0;
                    armed = false;
                    return true;
                }
            } else if (x >= 0 && previous < 0) {
                armed = true; // recording starts with the next sample
                previous = 0;
            } else {
                previous = x;
            }
        }
        return false;
    }
};

} // namespace nd
