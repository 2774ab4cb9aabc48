// The recorder's per-sample work on its writer thread: packing interleaved graph frames into
// wave samples of each depth and splitting them into 16-bit channels for the MP3 encoder.
#include "soundfiles/PcmPacking.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kChannels = 10;
constexpr int kFrames = 4096;

std::vector<std::int32_t> Frames()
{
    // The count is widened to size_t before multiplying, so the product of 10 channels and 4096
    // frames is taken in size_t.
    std::vector<std::int32_t> samples(static_cast<std::size_t>(kChannels) * kFrames);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int32_t>((i * 7919) % 90001) - 45000;
    return samples;
}

void PackWave(benchmark::State& state)
{
    const std::vector<std::int32_t> samples = Frames();
    const int bytes = static_cast<int>(state.range(0));
    // Four bytes per sample fits the widest depth passed, so every argument from 1 to 4 writes
    // inside this buffer.
    std::vector<std::uint8_t> out(samples.size() * 4);
    for (auto _ : state) {
        nd::PackWaveSamples(samples, bytes, true, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(PackWave)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

void SplitStereo16(benchmark::State& state)
{
    // Two interleaved channels of 4096 frames, all 12345, giving 8192 samples.
    const std::vector<std::int32_t> samples(static_cast<std::size_t>(2) * kFrames, 12345);
    std::vector<std::int16_t> left(kFrames);
    std::vector<std::int16_t> right(kFrames);
    for (auto _ : state) {
        nd::SplitPcm16(samples, 2, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    // Items count both channels' samples, 8192 per iteration, not frames.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}
BENCHMARK(SplitStereo16);

} // namespace
