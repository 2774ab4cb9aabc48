// The grain render. GrainKernel: one block of 256 samples from 16 generators with grains of 0.1 s
// born every 0.05 s (about 32 grains sounding) on a Hann window of 1024 entries at 44100 Hz; at
// speed 1, at speed 1.5, at a swept speed, and with the grain filter; items are grain-samples, so
// the rate shows the cost of one grain for one sample. GranularNodeBlock: a whole node block.
// CloudWorkload: the cloud workload of the performance target, with its counters in ns per
// grain-sample (below).
#include "engine/ProgramRandom.h"
#include "granular/TzmDXTransGranulCustom.h"
#include "granular/TzmDXTransGranulGrain.h"
#include "nodes/WindowShapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace grain_render_bench {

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

// The cloud workload the performance target is set for: a 10 s mono source recorded into the
// ring, D grains per second of 50 ms on a Hann window, each reading from a random place in the
// source at a pitch spread uniformly over +-12 semitones and a random pan, filter bypassed,
// stereo at 44100 Hz. One iteration renders one block. Counters: ns_per_grain_sample (CPU time
// over D x grain length x output seconds; printed with an "s" suffix, the figure is in ns) and
// realtime_factor (output seconds per CPU second, printed with "/s").
// Run: nd_bench --benchmark_filter=CloudWorkload/
class CloudWorkloadNode : public nd::TzmDXTransGranulCustom {
public:
    static constexpr int kSourceSeconds = 10;
    static constexpr int kGrainLength = kRate / 20; // 50 ms

    CloudWorkloadNode(int generators, int overlap)
        : TzmDXTransGranulCustom(nullptr)
        , overlap_(overlap)
    {
        SetzmDXSampleRate(kRate);
        SetzmDXSampleCountDSP(kBlock);
        SetzmDXSampleCountTable(1024);
        SetzmDXWindowType(nd::TDXWindowingtype::grwHanning);
        SetzmDXIIRMode(nd::TDXIIRMode::iirBypass);
        SetzmDXGenerators(generators);
        // Generators spread evenly over one birth interval.
        SetzmDXGeneratorBirthTime(static_cast<double>(overlap + 1) / generators / kRate);
        UpdateRingSize(0.0, 2.0, kSourceSeconds, kGrainLength / static_cast<double>(kRate));
    }

    bool priming = true; // one-sample grains while the ring fills

    void NewGrainParameters(nd::TDXGrainParams& rec, double) override
    {
        rec.Length = priming ? 0 : kGrainLength;
        // Read from anywhere in the source: the reach of a grain at speed 2 stays inside it.
        const int room = kSourceSeconds * kRate - 2 * (kGrainLength + 1);
        rec.Delay = random_.RandomInt(room);
        rec.Speed = static_cast<float>(std::exp2((random_.RandomFloat(24.0) - 12.0) / 12.0));
        rec.Sweep = 0.0f;
        rec.Volume = 1.0f;
        rec.Pan = static_cast<float>(random_.RandomFloat(100.0));
    }
    void BlockParameters(nd::TDXGrainParams& rec, double) override
    {
        rec.Overlap = overlap_;
        rec.Length = priming ? 0 : kGrainLength;
    }

private:
    int overlap_;
    nd::ProgramRandom random_; // its own sequence, so every run is the same
};

void CloudWorkload(benchmark::State& state)
{
    const auto density = static_cast<double>(state.range(0));
    // D births per second from as few generators as keep the overlap at or above 40 samples.
    const int generators = std::max(1, static_cast<int>(std::ceil(density * 41.0 / kRate)));
    const int overlap
        = std::max(0, static_cast<int>(std::lround(generators * kRate / density)) - 1);
    const double births = static_cast<double>(generators) * kRate / (overlap + 1);
    CloudWorkloadNode node(generators, overlap);

    std::vector<std::int32_t> source(CloudWorkloadNode::kSourceSeconds * kRate);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        source[i] = static_cast<std::int32_t>(std::lround(2.0e8 * std::sin(2 * M_PI * 220.0 * t)
            + 1.0e8 * std::sin(2 * M_PI * 1375.0 * t) * std::sin(2 * M_PI * 0.7 * t)));
    }
    std::size_t at = 0;
    auto block = [&] {
        const std::int32_t* input = source.data() + at;
        const std::int32_t* blocks[] = { input };
        node.Process(input, blocks, kBlock);
        at += kBlock;
        if (at + kBlock > source.size())
            at = 0;
    };
    for (std::size_t s = 0; s + kBlock <= source.size(); s += kBlock)
        block();
    node.priming = false;
    // Until the grains of the priming are gone and the cloud is full.
    for (int s = 0; s < kRate / 10; s += kBlock)
        block();

    for (auto _ : state) {
        block();
        benchmark::DoNotOptimize(node.Buffer());
    }
    const double seconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    const double grainSamples = births * (CloudWorkloadNode::kGrainLength + 1) * seconds;
    state.counters["grains_per_s"] = births;
    state.counters["ns_per_grain_sample"] = benchmark::Counter(
        grainSamples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["sounding"] = node.GrainCount();
}
BENCHMARK(CloudWorkload)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Fixed, short runs of the densest case for instruction counting under callgrind: the difference
// of the two counts over 200 blocks of grain-samples leaves out the setup.
BENCHMARK(CloudWorkload)->Name("CloudWorkloadProfile")->Arg(10000)->Iterations(50);
BENCHMARK(CloudWorkload)->Name("CloudWorkloadProfile")->Arg(10000)->Iterations(250);

} // namespace grain_render_bench
