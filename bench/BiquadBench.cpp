// The biquad kernel: one block through a low-pass, and the cost of a design (once per grain).
#include "nodes/TDXBiquad.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace {

    void BiquadRunBlock(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        std::vector<std::int32_t> in(n), out(n);
        // Uses the same fixed signal as the other kernel benchmarks, within [-32768, 32767].
        for (std::size_t i = 0; i < n; ++i)
            in[i] = static_cast<std::int32_t>((i * 7919) % 65536) - 32768;
        TDXBiquad filter;
        // The filter is designed once before the loop, so only RunBlock is timed.
        Design(TDXIIRMode::iirLowpass, filter, 44100.0, 0.7071, 1000.0);
        for (auto _ : state) {
            RunBlock(filter, in, out);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(BiquadRunBlock)->Arg(64)->Arg(256)->Arg(1024);

    void BiquadDesign(benchmark::State& state)
    {
        TDXBiquad filter;
        double hz = 100.0;
        for (auto _ : state) {
            Design(static_cast<TDXIIRMode>(state.range(0)), filter, 44100.0, 2.0, hz);
            // Raises the frequency by 1% each design, and goes back to 100 Hz after it passes
            // 20000 Hz. This way no two designs in a row get the same input.
            hz = hz < 20000.0 ? hz * 1.01 : 100.0;
            benchmark::DoNotOptimize(filter);
        }
    }
    // Runs once for each filter mode with a value from 0 to 3, cast to TDXIIRMode.
    BENCHMARK(BiquadDesign)->DenseRange(0, 3);

} // namespace
} // namespace nd
