// The oscillator kernel: one block from a single table, from two crossfading tables, and
// frequency-modulated by a control block.
#include "BenchGlide.h"

#include "nodes/DcoKernel.h"
#include "nodes/DcoWaveforms.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nd {
namespace {

    TableSlot Table(TDXDCOMode mode)
    {
        TableSlot t;
        t.length = 1000;
        t.data = std::make_unique<std::int32_t[]>(1000);
        ProgramRandom random;
        FillDcoWaveform(mode, 50, t.Samples(), 32767, random);
        return t;
    }

    // range(0): block length; range(1): 0 single table, 1 crossfade, 2 modulated.
    void DcoKernelProcess(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        const TableSlot sine = Table(TDXDCOMode::dcoSin);
        const TableSlot saw = Table(TDXDCOMode::dcoSaw);
        std::vector<std::int32_t> out(n), control(n, 5000);
        DcoKernel kernel;
        kernel.SetFrequency(sine, saw, 440.0, 44100.0, 440.0);
        kernel.Restart(0, sine);
        kernel.Restart(1, saw);
        const bool crossfade = state.range(1) == 1;
        const bool modulated = state.range(1) == 2;
        // A crossfade that never arrives: the target swaps before the glide gets near it.
        bench::BenchGlide glide(crossfade ? 1e-4 : 0.0);
        for (auto _ : state) {
            if (crossfade)
                kernel.crossfadeTarget = kernel.glidedCrossfade < 512 ? 1024 : 0;
            kernel.Process(sine, saw, 0,
                modulated ? std::span<const std::int32_t>(control)
                          : std::span<const std::int32_t> {},
                modulated ? 0.01 : 0.0, out, glide);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(DcoKernelProcess)->ArgsProduct({ { 64, 256, 1024 }, { 0, 1, 2 } });

} // namespace
} // namespace nd
