// Block arithmetic of the mixing nodes: hard clipping, wrapping sums and the product of two
// signals on the 16-bit scale.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nd {

// in at or above top becomes top, else at or below bottom becomes bottom, else passes.
inline void ClipBlock(std::span<const std::int32_t> in, std::span<std::int32_t> out,
    std::int32_t bottom, std::int32_t top) noexcept
{
    const std::size_t n = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t x = in[i];
        out[i] = x >= top ? top : (x <= bottom ? bottom : x);
    }
}

// out[i] += in[i], wrapping in 32 bits (no overflow trap, the same result on every machine).
inline void AddToBlock(std::span<std::int32_t> out, std::span<const std::int32_t> in) noexcept
{
    const std::size_t n = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(out[i]) + static_cast<std::uint32_t>(in[i]));
}

// out[i] = out[i] * in[i] / 32768: a 64-bit product divided toward zero, kept in 32 bits, so full
// scale times full scale is full scale (32767 * 32767 gives 32766).
inline void MultiplyIntoBlock(
    std::span<std::int32_t> out, std::span<const std::int32_t> in) noexcept
{
    const std::size_t n = in.size() < out.size() ? in.size() : out.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int32_t>(
            static_cast<std::int64_t>(out[i]) * static_cast<std::int64_t>(in[i]) / 32768);
}

// out = the first block, then fold(out, block) for every further block: the shape of the adder
// and the multiplier. Every block holds at least out.size() samples.
template <class Fold>
inline void FoldBlocks(
    std::span<const std::int32_t* const> blocks, std::span<std::int32_t> out, Fold fold) noexcept
{
    if (blocks.empty())
        return;
    std::copy_n(blocks[0], out.size(), out.data());
    for (std::size_t k = 1; k < blocks.size(); ++k)
        fold(out, std::span<const std::int32_t>(blocks[k], out.size()));
}

} // namespace nd
