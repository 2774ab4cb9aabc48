#include "granular/GrainSpanMix.h"

#include "granular/GrainArithmetic.h"

#include <cstring>

namespace nd {
namespace {

    // Eight lanes; the helpers take and give them through references, so no 32-byte vector
    // crosses a call in the baseline build, where it would have no register to travel in.
    using Lanes = std::int32_t __attribute__((vector_size(32)));
    using ULanes = std::uint32_t __attribute__((vector_size(32)));
    constexpr int kLanes = 8;
    constexpr std::int32_t kUnitGain = 1 << kGrainGainBits;
    constexpr std::int32_t kFractionMask = kUnitGain - 1;

    [[gnu::always_inline]] inline void Load(Lanes& v, const std::int32_t* p) noexcept
    {
        std::memcpy(&v, p, sizeof v);
    }

    [[gnu::always_inline]] inline void Store(std::int32_t* p, const Lanes& v) noexcept
    {
        std::memcpy(p, &v, sizeof v);
    }

    // Whether every lane lies within 0 .. 1024.
    [[gnu::always_inline]] inline bool AllNarrow(const Lanes& v) noexcept
    {
        const Lanes outside = (ULanes)v > static_cast<std::uint32_t>(kUnitGain);
        std::uint64_t parts[4];
        std::memcpy(parts, &outside, sizeof parts);
        return (parts[0] | parts[1] | parts[2] | parts[3]) == 0;
    }

    // (x * g) >> 10 for 0 <= g <= 1024, exactly, without a 64-bit product: x = a * 1024 + b with
    // 0 <= b < 1024, so the product shifted is a * g + (b * g) >> 10, and neither term nor their
    // sum leaves the 32-bit range.
    [[gnu::always_inline]] inline void ScaleNarrow(
        Lanes& out, const Lanes& x, const Lanes& g) noexcept
    {
        out = (x >> kGrainGainBits) * g + (((x & kFractionMask) * g) >> kGrainGainBits);
    }

    // out += t, saturated to the 32-bit range: on overflow the result takes the side out is on.
    [[gnu::always_inline]] inline void AddSaturated(Lanes& out, const Lanes& t) noexcept
    {
        const Lanes sum = (Lanes)((ULanes)out + (ULanes)t);
        const Lanes overflow = ((out ^ sum) & (t ^ sum)) < 0;
        const Lanes limit = (out >> 31) ^ (Lanes {} + 0x7fffffff);
        out = overflow ? limit : sum;
    }

} // namespace

// AVX2 where the processor has it, picked once at load time. The thread sanitizer's runtime is
// not ready when load-time resolvers run (the process crashes at start), so its builds keep the
// baseline code.
#if defined(__SANITIZE_THREAD__)
#define ND_GRAIN_SPAN_CLONES
#else
#define ND_GRAIN_SPAN_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

ND_GRAIN_SPAN_CLONES void ScaleGrainSpan(
    std::int32_t* v, const std::int32_t* x, const std::int32_t* w, int n) noexcept
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        Lanes wl, xl, vl;
        Load(wl, w + i);
        if (AllNarrow(wl)) {
            Load(xl, x + i);
            ScaleNarrow(vl, xl, wl);
            Store(v + i, vl);
        } else {
            for (int k = i; k < i + kLanes; ++k)
                v[k] = GrainScale(x[k], w[k]);
        }
    }
    for (; i < n; ++i)
        v[i] = GrainScale(x[i], w[i]);
}

ND_GRAIN_SPAN_CLONES void MixGrainSpan(
    std::int32_t* out, const std::int32_t* v, std::int32_t gain, int n) noexcept
{
    int i = 0;
    if (gain >= 0 && gain <= kUnitGain) {
        const Lanes g = Lanes {} + gain;
        for (; i + kLanes <= n; i += kLanes) {
            Lanes vl, t, o;
            Load(vl, v + i);
            ScaleNarrow(t, vl, g);
            Load(o, out + i);
            AddSaturated(o, t);
            Store(out + i, o);
        }
    }
    for (; i < n; ++i)
        GrainMix(out[i], v[i], gain);
}

} // namespace nd
