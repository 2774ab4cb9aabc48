// The resample kernel: one block read from a stream of input blocks at ratios below, near and
// above 1.
#include "nodes/ResampleReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace {

    // range(0): block length; range(1): the ratio in percent.
    void ResampleReaderProcess(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        std::vector<std::int32_t> input(n), out(n);
        for (std::size_t i = 0; i < n; ++i)
            input[i] = static_cast<std::int32_t>(i * 31);
        ResampleReader reader;
        reader.ratio = state.range(1) / 100.0;
        const auto pull = [&input] { return input.data(); };
        for (auto _ : state) {
            reader.Process(out, static_cast<int>(n), pull, [](double&) {});
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(ResampleReaderProcess)->ArgsProduct({ { 64, 256, 1024 }, { 50, 99, 200 } });

} // namespace
} // namespace nd
