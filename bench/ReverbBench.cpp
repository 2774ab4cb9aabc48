// The reverb kernel per block: eight combs and four all-passes over 256-sample blocks, with the
// sound graph's settings (room 0.5, damping 0.5) and frozen.
#include "nodes/ReverbKernel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace reverb_bench {

constexpr int kBlock = 256;

void ReverbBlock(benchmark::State& state, double room)
{
    nd::ReverbKernel kernel;
    if (!kernel.Allocate(23)) {
        state.SkipWithError("no memory for the lines");
        return;
    }
    kernel.SetCoefficients(room, 0.5);
    std::vector<std::int32_t> in(kBlock), out(kBlock);
    for (int i = 0; i < kBlock; ++i)
        in[i] = (i * 7919) % 65536 - 32768;
    for (auto _ : state) {
        kernel.Process(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK_CAPTURE(ReverbBlock, room05, 0.5);
BENCHMARK_CAPTURE(ReverbBlock, frozen, 1.0);

} // namespace reverb_bench
