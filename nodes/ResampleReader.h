// ResampleReader: plays a stream of input blocks at another rate. Each output sample takes the
// input sample below a fractional read position (no interpolation), which then advances by the
// ratio; a position past the end of the block pulls the next block.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <cstdint>
#include <span>

namespace nd {

struct ResampleReader {
    double position = 0.0; // within the current block, 0 .. its length
    double ratio = 1.0; // input samples per output sample (the glided ratio)
    const std::int32_t* block = nullptr; // the current input block; nil until one arrives

    // Fills out. blockLength is the length of every pulled block (at least 1); pull() delivers
    // the next block or nil; step(ratio) runs before every sample (the glide).
    template <class Pull, class Step>
    void Process(std::span<std::int32_t> out, int blockLength, Pull&& pull, Step&& step) noexcept
    {
        for (std::int32_t& o : out) {
            step(ratio);
            while (position >= blockLength) {
                position -= blockLength;
                block = pull();
            }
            if (block)
                o = block[static_cast<std::size_t>(position)];
            position += ratio;
        }
    }
};

} // namespace nd
