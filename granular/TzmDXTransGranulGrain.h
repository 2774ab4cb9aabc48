// TzmDXTransGranulGrain: one sounding grain and its kernel. Start prepares it from a grain record
// (filter, overlap compensation, pan gains); Render reads the recording ring backwards from the
// grain's birth position at the grain's speed, applies the window and the grain's filter and
// mixes the result into the block's outputs. Everything is nearest-sample integer arithmetic
// with 10 fractional bits, saturated; only the filter and a non-unit speed use floating point.
// The hot path works in chunks: the ring samples and window values of a chunk are gathered
// first (read offsets and window indices stepped by integer arithmetic that gives the formulas'
// exact results), then the chunk is windowed and mixed span by span (GrainSpanMix.h).
// Thread: audio; lock-free, no allocation.
#pragma once

#include "granular/GrainArithmetic.h"
#include "granular/GrainOffsetStepping.h"
#include "granular/GrainPanGains.h"
#include "granular/GrainSpanMix.h"
#include "granular/TDXGrainBlock.h"
#include "granular/TDXGrainParams.h"
#include "nodes/TDXBiquad.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace nd {

struct TzmDXTransGranulGrain {
    TDXGrainParams Params;
    std::int32_t Remaining = 0; // counts down from Length to 0, one per rendered sample
    bool Alive = false;
    TDXBiquad Filter;
    std::int32_t Gain = 0;
    std::int32_t GainLeft = 0;
    std::int32_t GainRight = 0;
    std::int32_t Next = -1; // the next grain of the same list in the grain pool
    OffsetStepping Stepping; // how a constant speed steps the read offset (set by Start)

    void Start(const TDXGrainParams& params) noexcept
    {
        Params = params;
        // A grain never reads ahead of its birth, and a length below 0 is a one-sample grain.
        Params.Length = std::max(Params.Length, 0);
        Params.Delay = std::max(Params.Delay, 0);
        Remaining = Params.Length;
        Alive = true;
        Filter = TDXBiquad {};
        if (Params.FilterMode != TDXIIRMode::iirBypass)
            Design(Params.FilterMode, Filter, Params.SampleRate, Params.FilterQ / 10.0 + 0.6,
                Params.FilterFreq);
        // Overlapping grains are turned down together; an overlap of 0 (a grain every sample)
        // counts as 1 so it never divides by zero.
        const std::int32_t n = std::max(1, Params.Length / std::max(Params.Overlap, 1));
        if (n > 2)
            Params.Volume = Params.Volume / std::sqrt(static_cast<float>(n - 1));
        Gain = RoundToInt(static_cast<double>(Params.Volume) * 1023.0);
        const GrainGains g = PanGains(Gain, RoundToInt(Params.Pan));
        GainLeft = g.left;
        GainRight = g.right;
        Stepping = SteppingOf(Params.Speed, Params.Length);
    }

    // Renders from BirthIndex to the grain's end or the block's end; afterwards BirthIndex is 0
    // and Alive tells whether samples remain. Returns the samples rendered.
    int Render(const TDXGrainBlock& b) noexcept
    {
        const int first = std::clamp(Params.BirthIndex, 0, b.Count);
        const std::int64_t last
            = std::min<std::int64_t>(b.Count - 1, std::int64_t { first } + Remaining);
        const int n = static_cast<int>(std::max<std::int64_t>(last - first + 1, 0));
        if (n > 0 && !b.Ring.empty() && !b.Table.empty()) {
            if (Params.Speed == 1.0f && Params.Sweep == 0.0f)
                RenderSpan<Reading::Unit>(b, first, n);
            else if (Params.Sweep == 0.0f && SteppedExactly(b.Ring.size()))
                Stepping.ties ? RenderSpan<Reading::SteppedWithTies>(b, first, n)
                              : RenderSpan<Reading::Stepped>(b, first, n);
            else if (Params.Sweep == 0.0f)
                RenderSpan<Reading::Steady>(b, first, n);
            else
                RenderSpan<Reading::Swept>(b, first, n);
            if (Params.FilterMode != TDXIIRMode::iirBypass)
                KeepStateFinite(Filter);
        }
        Params.BirthIndex = 0;
        Alive = Remaining >= 0;
        return n;
    }

private:
    // Unit: speed exactly 1, consecutive ring entries. Stepped: a constant speed whose read
    // offsets an integer accumulator gives exactly (below), without ties or with. Steady and
    // Swept: the offset formula per sample.
    enum class Reading { Unit, Stepped, SteppedWithTies, Steady, Swept };
    static constexpr int kChunk = 64; // samples gathered before they are windowed and mixed

    // The read offset back from the birth position at this Remaining, reduced to the ring.
    template <Reading kind> std::int64_t Offset(std::int64_t ringLength) const noexcept
    {
        const double length = Params.Length;
        float s = Params.Speed;
        if constexpr (kind == Reading::Swept) {
            if (Params.Length > 0)
                s = static_cast<float>(Params.Speed
                    + static_cast<double>(Params.Sweep) * (length - Remaining) / length);
        }
        const std::int32_t p = s >= 0.0f
            ? RoundToInt(static_cast<double>(Remaining) * s + Params.Delay)
            : RoundToInt(Params.Delay - (length - Remaining) * static_cast<double>(s));
        const std::int64_t q = std::max<std::int64_t>(p, 0);
        return q < ringLength ? q : q % ringLength;
    }

    bool SteppedExactly(std::size_t ringLength) const noexcept
    {
        if (Stepping.shift == 0)
            return false;
        // Remaining and Length - Remaining never exceed Length; no offset reaches the ring
        // length, so none needs reducing.
        const double largest
            = Params.Delay + static_cast<double>(Params.Length) * std::fabs(Params.Speed);
        return largest < ExactOffsetLimit(Stepping)
            && largest + 1.0 < static_cast<double>(ringLength);
    }
    // The accumulator at the current Remaining, rounding half up folded in when there are no ties.
    std::int64_t SteppedStart(bool ties) const noexcept
    {
        const std::int64_t travelled
            = Params.Speed >= 0.0f ? Remaining : std::int64_t { Params.Length } - Remaining;
        const std::int64_t acc
            = (std::int64_t { Params.Delay } << Stepping.shift) + travelled * Stepping.mantissa;
        return ties ? acc : acc + (std::int64_t { 1 } << (Stepping.shift - 1));
    }
    template <bool ties> static std::int64_t SteppedOffset(std::int64_t acc, int shift) noexcept
    {
        if constexpr (ties) // half to even: a tie rounds up only from an odd integer part
            return (acc + (std::int64_t { 1 } << (shift - 1)) - 1 + ((acc >> shift) & 1)) >> shift;
        else
            return acc >> shift;
    }

    // Gathers the ring samples and window values of each chunk sample by sample, then windows,
    // filters and mixes the chunk span by span.
    template <Reading kind> void RenderSpan(const TDXGrainBlock& b, int first, int n) noexcept
    {
        const std::int32_t* ring = b.Ring.data();
        const auto ringLength = static_cast<std::int64_t>(b.Ring.size());
        const std::int64_t birth = Params.BirthPosition % ringLength;
        const std::int32_t* table = b.Table.data();

        // Window index h = Remaining * (table length - 1) div Length without a division per
        // sample. While the numerator stays below 2^31, h = (numerator * m) >> shift with
        // m = ceil(2^shift / Length) and shift = 31 + ceil(log2 Length) is exact (division by
        // an invariant integer through multiplication); otherwise the quotient and remainder
        // are stepped, taking (table length - 1) off the numerator per sample.
        const std::int64_t span = static_cast<std::int64_t>(b.Table.size()) - 1;
        const std::int64_t length = Params.Length;
        std::int64_t numerator = std::int64_t { Remaining } * span;
        std::uint64_t magic = 0;
        int magicShift = 0;
        std::int64_t h = 0, rest = 0, hStep = 0, restStep = 0;
        const bool byMagic = length > 0 && length * span < (std::int64_t { 1 } << 31);
        if (byMagic) {
            magicShift = 31 + std::bit_width(static_cast<std::uint64_t>(length - 1));
            magic = ((std::uint64_t { 1 } << magicShift) + static_cast<std::uint64_t>(length) - 1)
                / static_cast<std::uint64_t>(length);
        } else if (length > 0) {
            h = numerator / length;
            rest = numerator % length;
            hStep = span / length;
            restStep = span % length;
        }

        // At speed 1 the read index moves one entry forward per sample.
        std::int64_t index = 0;
        if constexpr (kind == Reading::Unit) {
            index = birth - (std::int64_t { Params.Delay } + Remaining) % ringLength;
            if (index < 0)
                index += ringLength;
        }
        constexpr bool stepped = kind == Reading::Stepped || kind == Reading::SteppedWithTies;
        constexpr bool ties = kind == Reading::SteppedWithTies;
        std::int64_t acc = 0, accStep = 0;
        const int shift = Stepping.shift;
        if constexpr (stepped) {
            acc = SteppedStart(ties);
            accStep = Params.Speed >= 0.0f ? -std::int64_t { Stepping.mantissa }
                                           : std::int64_t { Stepping.mantissa };
        }

        const bool filtered = Params.FilterMode != TDXIIRMode::iirBypass;
        const std::int32_t extraGain = (Params.GeneratorIndex & 1) == 0 ? GainLeft : GainRight;
        std::int32_t xs[kChunk], ws[kChunk], vs[kChunk];

        for (int done = 0; done < n;) {
            const int count = std::min(kChunk, n - done);
            const std::int32_t* x = xs;
            if constexpr (kind == Reading::Unit) {
                if (index + count <= ringLength) {
                    x = ring + index; // read in place
                    index += count;
                } else {
                    for (int i = 0; i < count; ++i) {
                        xs[i] = ring[index];
                        if (++index == ringLength)
                            index = 0;
                    }
                }
                if (index == ringLength)
                    index = 0;
            } else if constexpr (stepped) {
                // The offsets run one way, so the first and last tell whether the chunk wraps.
                const std::int64_t p0 = SteppedOffset<ties>(acc, shift);
                const std::int64_t p1 = SteppedOffset<ties>(acc + (count - 1) * accStep, shift);
                if (std::max(p0, p1) <= birth || std::min(p0, p1) > birth) {
                    const std::int64_t end = birth + (p0 > birth ? ringLength : 0);
#pragma GCC unroll 4
                    for (int i = 0; i < count; ++i) {
                        xs[i] = ring[end - SteppedOffset<ties>(acc, shift)];
                        acc += accStep;
                    }
                } else {
                    for (int i = 0; i < count; ++i) {
                        std::int64_t at = birth - SteppedOffset<ties>(acc, shift);
                        at += (at >> 63) & ringLength; // behind the ring's start: wrap
                        xs[i] = ring[at];
                        acc += accStep;
                    }
                }
            } else {
                for (int i = 0; i < count; ++i) {
                    std::int64_t at = birth - Offset<kind>(ringLength);
                    if (at < 0)
                        at += ringLength;
                    xs[i] = ring[at];
                    --Remaining;
                }
            }
            if constexpr (kind == Reading::Unit || stepped)
                Remaining -= count;
            if (byMagic) {
#pragma GCC unroll 4
                for (int i = 0; i < count; ++i) {
                    ws[i] = table[(static_cast<std::uint64_t>(numerator) * magic) >> magicShift];
                    numerator -= span;
                }
            } else {
                for (int i = 0; i < count; ++i) {
                    ws[i] = table[h];
                    // Branch-free: whether the remainder borrows varies from sample to sample.
                    rest -= restStep;
                    const std::int64_t borrow = rest >> 63;
                    rest += borrow & length;
                    h += borrow - hStep;
                }
            }

            if (filtered) {
                for (int i = 0; i < count; ++i)
                    vs[i] = Run(Filter, GrainScale(x[i], ws[i]));
            } else {
                ScaleGrainSpan(vs, x, ws, count);
            }
            if (b.OutExtra)
                MixGrainSpan(b.OutExtra + first + done, vs, extraGain, count);
            MixGrainSpan(b.Out0 + first + done, vs, GainLeft, count);
            if (b.Out1)
                MixGrainSpan(b.Out1 + first + done, vs, GainRight, count);
            done += count;
        }
    }
};

} // namespace nd
