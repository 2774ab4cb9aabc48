// The scale kernel: one block through the waveshaper, the limiter's gain and the gliding gain.
#include "BenchGlide.h"

#include "nodes/ScaleKernel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace {

    // range(0): block length; range(1): the mode.
    void ScaleKernelProcess(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        std::vector<std::int32_t> in(n), out(n);
        for (std::size_t i = 0; i < n; ++i)
            in[i] = static_cast<std::int32_t>((i * 7919) % 65536) - 32768;
        const TransferCurve curve(
            std::vector<CurvePoint> { { -90, -90 }, { -40, -30 }, { -20, -20 }, { 40, -20 } });
        ScaleKernel kernel;
        bench::BenchGlide glide(0.05);
        const auto mode = static_cast<TDXScaleMode>(state.range(1));
        for (auto _ : state) {
            kernel.Process(curve, mode, in, out, 32767, glide);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(ScaleKernelProcess)->ArgsProduct({ { 64, 256, 1024 }, { 0, 1, 2 } });

} // namespace
} // namespace nd
