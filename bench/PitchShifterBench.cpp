// The pitch shifter kernel per block: the sound graph's ring of 2205 samples and Hanning window of
// 100 entries, 256-sample blocks, at a fixed speed and at a gliding one.
#include "nodes/PitchShifter.h"
#include "nodes/WindowShapes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace pitch_shifter_bench {

constexpr int kRingLength = 2205;
constexpr int kBlock = 256;

struct PitchBench {
    std::vector<std::int32_t> ring = std::vector<std::int32_t>(kRingLength);
    std::vector<std::int32_t> window = std::vector<std::int32_t>(100);
    std::vector<std::int32_t> in = std::vector<std::int32_t>(kBlock);
    std::vector<std::int32_t> out = std::vector<std::int32_t>(kBlock);
    nd::PitchShifter shifter;

    PitchBench()
    {
        nd::FillWindow(nd::TDXWindowingtype::grwHanning, window, 4095);
        for (int i = 0; i < kBlock; ++i)
            in[i] = (i * 7919) % 65536 - 32768;
    }
};

void PitchFixedSpeed(benchmark::State& state)
{
    PitchBench b;
    double speed = 1.5;
    for (auto _ : state) {
        b.shifter.Process(b.in, b.out, b.ring, b.window, speed, [](double&) {});
        benchmark::DoNotOptimize(b.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(PitchFixedSpeed);

void PitchGlidingSpeed(benchmark::State& state)
{
    PitchBench b;
    double speed = 0.5;
    int counter = 0;
    for (auto _ : state) {
        // Back and forth, so the glide never settles.
        const double target = speed < 0.6 ? 2.0 : 0.5;
        b.shifter.Process(b.in, b.out, b.ring, b.window, speed, [&](double& s) {
            if (++counter == 64) {
                counter = 0;
                s += (target - s) * 0.05;
            }
        });
        benchmark::DoNotOptimize(b.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(PitchGlidingSpeed);

} // namespace pitch_shifter_bench
