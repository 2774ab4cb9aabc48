// The delay kernel per block: a fixed delay, a gliding one and one modulated by a control input,
// on a ring the size of the sound graph's delays (220500 samples) with 256-sample blocks.
#include "nodes/DelayLine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kRingLength = 220500;
constexpr int kBlock = 256;

struct DelayBench {
    std::vector<std::int32_t> ring = std::vector<std::int32_t>(kRingLength);
    std::vector<std::int32_t> in = std::vector<std::int32_t>(kBlock);
    std::vector<std::int32_t> control = std::vector<std::int32_t>(kBlock);
    std::vector<std::int32_t> out = std::vector<std::int32_t>(kBlock);
    nd::DelayLine line;

    DelayBench()
    {
        line.Attach(ring);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = (i * 7919) % 65536 - 32768;
            control[i] = (i * 104729) % 20000 - 10000;
        }
    }
};

void DelayFixed(benchmark::State& state)
{
    DelayBench b;
    for (auto _ : state) {
        b.line.ProcessFixed(b.in, b.out, 22050);
        benchmark::DoNotOptimize(b.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(DelayFixed);

void DelayGliding(benchmark::State& state)
{
    DelayBench b;
    double delay = 0.0;
    const double coefficient = 1e-4;
    for (auto _ : state) {
        // Back and forth, so the glide never settles.
        const double target = delay < 1000.0 ? 200000.0 : 0.0;
        b.line.ProcessGliding(b.in, b.out, delay,
            [target, coefficient](double& d) { d += (target - d) * coefficient; });
        benchmark::DoNotOptimize(b.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(DelayGliding);

void DelayModulated(benchmark::State& state)
{
    DelayBench b;
    for (auto _ : state) {
        b.line.ProcessModulated(b.in, b.control, b.out, 0.1, 22050, kRingLength - 1);
        benchmark::DoNotOptimize(b.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(DelayModulated);

} // namespace
