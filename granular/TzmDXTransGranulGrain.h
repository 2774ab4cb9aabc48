// TzmDXTransGranulGrain: one sounding grain and its kernel. Start prepares it from a grain record
// (filter, overlap compensation, pan gains); Render reads the recording ring backwards from the
// grain's birth position at the grain's speed, applies the window and the grain's filter and
// mixes the result into the block's outputs. Everything is nearest-sample integer arithmetic
// with 10 fractional bits, saturated; only the filter and a non-unit speed use floating point.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "granular/GrainArithmetic.h"
#include "granular/GrainPanGains.h"
#include "granular/TDXGrainBlock.h"
#include "granular/TDXGrainParams.h"
#include "nodes/TDXBiquad.h"

#include <algorithm>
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
    }

    // Renders from BirthIndex to the grain's end or the block's end; afterwards BirthIndex is 0
    // and Alive tells whether samples remain.
    void Render(const TDXGrainBlock& b) noexcept
    {
        const int first = std::clamp(Params.BirthIndex, 0, b.Count);
        const std::int64_t last
            = std::min<std::int64_t>(b.Count - 1, std::int64_t { first } + Remaining);
        const int n = static_cast<int>(std::max<std::int64_t>(last - first + 1, 0));
        if (n > 0 && !b.Ring.empty() && !b.Table.empty()) {
            const bool filtered = Params.FilterMode != TDXIIRMode::iirBypass;
            if (Params.Speed == 1.0f && Params.Sweep == 0.0f)
                filtered ? RenderSpan<Reading::Unit, true>(b, first, n)
                         : RenderSpan<Reading::Unit, false>(b, first, n);
            else if (Params.Sweep == 0.0f)
                filtered ? RenderSpan<Reading::Steady, true>(b, first, n)
                         : RenderSpan<Reading::Steady, false>(b, first, n);
            else
                filtered ? RenderSpan<Reading::Swept, true>(b, first, n)
                         : RenderSpan<Reading::Swept, false>(b, first, n);
            if (filtered)
                KeepStateFinite(Filter);
        }
        Params.BirthIndex = 0;
        Alive = Remaining >= 0;
    }

private:
    enum class Reading { Unit, Steady, Swept };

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

    template <Reading kind, bool filtered>
    void RenderSpan(const TDXGrainBlock& b, int first, int n) noexcept
    {
        const std::int32_t* ring = b.Ring.data();
        const auto ringLength = static_cast<std::int64_t>(b.Ring.size());
        const std::int64_t birth = Params.BirthPosition % ringLength;
        const std::int32_t* table = b.Table.data();

        // Window index h = Remaining * (table length - 1) div Length, stepped without a division:
        // each sample takes (table length - 1) off the numerator.
        const std::int64_t span = static_cast<std::int64_t>(b.Table.size()) - 1;
        const std::int64_t length = Params.Length;
        std::int64_t h = 0, rest = 0, hStep = 0, restStep = 0;
        if (length > 0) {
            const std::int64_t numerator = std::int64_t { Remaining } * span;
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

        std::int32_t* out0 = b.Out0 + first;
        std::int32_t* out1 = b.Out1 ? b.Out1 + first : nullptr;
        std::int32_t* extra = b.OutExtra ? b.OutExtra + first : nullptr;
        const std::int32_t extraGain = (Params.GeneratorIndex & 1) == 0 ? GainLeft : GainRight;

        for (int i = 0; i < n; ++i) {
            if constexpr (kind != Reading::Unit) {
                index = birth - Offset<kind>(ringLength);
                if (index < 0)
                    index += ringLength;
            }
            const std::int32_t x = ring[index];
            std::int32_t v = GrainScale(x, table[h]);
            if constexpr (filtered)
                v = Run(Filter, v);
            if (extra)
                GrainMix(extra[i], v, extraGain);
            GrainMix(out0[i], v, GainLeft);
            if (out1)
                GrainMix(out1[i], v, GainRight);

            --Remaining;
            if constexpr (kind == Reading::Unit) {
                if (++index == ringLength)
                    index = 0;
            }
            h -= hStep;
            rest -= restStep;
            if (rest < 0) {
                rest += length;
                --h;
            }
        }
    }
};

} // namespace nd
