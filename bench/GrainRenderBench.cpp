// The grain render: one block of 256 samples from 16 generators with grains of 0.1 s born every
// 0.05 s (about 32 grains sounding) on a Hann window of 1024 entries at 44100 Hz; at speed 1, at a
// swept speed, and with the grain filter. Items are grain-samples, so the rate shows the cost of
// one grain for one sample.
#include "granular/TzmDXTransGranulCustom.h"
#include "granular/TzmDXTransGranulGrain.h"
#include "nodes/WindowShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 256;
constexpr int kGenerators = 16;
constexpr int kLength = 4410; // 0.1 s
constexpr int kOverlap = 2205; // 0.05 s
constexpr int kRingLength = 4 * kRate;

struct GrainSetting {
    float speed;
    float sweep;
    nd::TDXIIRMode mode;
};

// Every grain of a generator's life in flight at once, spread evenly over their lengths.
void GrainKernel(benchmark::State& state, GrainSetting setting)
{
    std::vector<std::int32_t> ring(kRingLength);
    for (int i = 0; i < kRingLength; ++i)
        ring[i] = static_cast<std::int32_t>(std::lround(10000 * std::sin(i * 0.0627)));
    std::vector<std::int32_t> table(1024);
    nd::FillWindow(nd::TDXWindowingtype::grwHanning, table, 1023);
    std::vector<std::int32_t> left(kBlock), right(kBlock);
    nd::TDXGrainBlock block;
    block.Out0 = left.data();
    block.Out1 = right.data();
    block.Count = kBlock;
    block.Ring = ring;
    block.RingLength = kRingLength;
    block.Table = table;

    constexpr int kGrains = kGenerators * (kLength / kOverlap);
    std::vector<nd::TzmDXTransGranulGrain> grains(kGrains);
    auto start = [&](int g) {
        nd::TDXGrainParams p;
        p.Length = kLength;
        p.Overlap = kOverlap;
        p.Delay = 1000;
        p.Speed = setting.speed;
        p.Sweep = setting.sweep;
        p.Volume = 1.0f;
        p.Pan = 30.0f;
        p.FilterMode = setting.mode;
        p.FilterFreq = 2000.0f;
        p.GeneratorIndex = g % kGenerators;
        p.BirthPosition = (g * 977) % kRingLength;
        grains[g].Start(p);
        grains[g].Remaining = (g * (kLength / kGrains)) % kLength;
    };
    for (int g = 0; g < kGrains; ++g)
        start(g);
    std::int64_t grainSamples = 0;
    for (auto _ : state) {
        for (nd::TzmDXTransGranulGrain& grain : grains) {
            grainSamples += std::min(grain.Remaining + 1, kBlock);
            grain.Render(block);
        }
        for (int g = 0; g < kGrains; ++g)
            if (!grains[g].Alive)
                start(g);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.SetItemsProcessed(grainSamples);
}
BENCHMARK_CAPTURE(GrainKernel, speed1, GrainSetting { 1.0f, 0.0f, nd::TDXIIRMode::iirBypass });
BENCHMARK_CAPTURE(GrainKernel, speed1_5, GrainSetting { 1.5f, 0.0f, nd::TDXIIRMode::iirBypass });
BENCHMARK_CAPTURE(GrainKernel, swept, GrainSetting { 1.0f, -2.0f, nd::TDXIIRMode::iirBypass });
BENCHMARK_CAPTURE(GrainKernel, filtered, GrainSetting { 1.0f, 0.0f, nd::TDXIIRMode::iirLowpass });

// The whole node block: recording, scheduling, births and rendering.
class FixedGrains : public nd::TzmDXTransGranulCustom {
public:
    using TzmDXTransGranulCustom::TzmDXTransGranulCustom;
    void NewGrainParameters(nd::TDXGrainParams& rec, double) override
    {
        rec.Length = kLength;
        rec.Speed = 1.0f;
        rec.Volume = 1.0f;
        rec.Pan = 50.0f;
    }
    void BlockParameters(nd::TDXGrainParams& rec, double) override
    {
        rec.Overlap = kOverlap;
        rec.Length = kLength;
    }
};

void GranularNodeBlock(benchmark::State& state)
{
    FixedGrains node(nullptr);
    node.SetzmDXSampleRate(kRate);
    node.SetzmDXSampleCountDSP(kBlock);
    node.SetzmDXSampleCountTable(1024);
    node.SetzmDXIIRMode(nd::TDXIIRMode::iirBypass);
    node.SetzmDXGenerators(kGenerators);
    node.SetzmDXGeneratorBirthTime(0.003);
    node.UpdateRingSize(0.0, 1.0, 0.0, 0.1);
    std::vector<std::int32_t> input(kBlock);
    for (int i = 0; i < kBlock; ++i)
        input[i] = static_cast<std::int32_t>(std::lround(10000 * std::sin(i * 0.0627)));
    const std::int32_t* blocks[] = { input.data() };
    std::int64_t grainSamples = 0;
    for (auto _ : state) {
        node.Process(input.data(), blocks, kBlock);
        grainSamples += static_cast<std::int64_t>(node.GrainCount()) * kBlock;
        benchmark::DoNotOptimize(node.Buffer());
    }
    state.SetItemsProcessed(grainSamples);
}
BENCHMARK(GranularNodeBlock);

} // namespace
