// The fixed-point gain kernels of the volume and pan nodes: one block scaled, and two crossfaded.
#include "nodes/GainKernel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace gain_bench {

    // Uses the same test signal as the other benches, within [-32768, 32767]. A named namespace is
    // used so this Signal does not clash with theirs.
    std::vector<std::int32_t> Signal(std::size_t n)
    {
        std::vector<std::int32_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = static_cast<std::int32_t>((i * 7919) % 65536) - 32768;
        return v;
    }

    void VolumeScaleBlock(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        const std::vector<std::int32_t> in = Signal(n);
        std::vector<std::int32_t> out(n);
        for (auto _ : state) {
            // Gain 513 and the shift for the 60 dB range are fixed, so every block runs the same
            // scaling path.
            ScaleBlock(in, out, 513, GainShift(TDXdbRange::dBr60dB));
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(VolumeScaleBlock)->Arg(64)->Arg(256)->Arg(1024);

    void PanCrossfadeBlock(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        // Both crossfade inputs are the same signal; only the kernel's cost is of interest.
        const std::vector<std::int32_t> a = Signal(n), b = Signal(n);
        std::vector<std::int32_t> out(n);
        for (auto _ : state) {
            // The crossfade values 767 and 256 with the pan shift stay the same across iterations,
            // so no glide or setup cost is included.
            CrossfadeBlock(a, b, out, 767, 256, kPanGainShift);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(PanCrossfadeBlock)->Arg(256);

} // namespace gain_bench
} // namespace nd
