// The per-sample kernels of the analysis nodes: the peak meter, the level trigger's scan, the
// envelope follower over two inputs, and the oscilloscope capture.
#include "nodes/EnvelopeFollower.h"
#include "nodes/LevelTrigger.h"
#include "nodes/PeakMeter.h"
#include "nodes/ScopeCapture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace {

    // Makes a fixed test signal that stays within [-32768, 32767]; for example, i = 1 gives 7919 -
    // 32768 = -24849. Because 7919 is odd, the values do not repeat within the first 65536
    // samples.
    std::vector<std::int32_t> Signal(std::size_t n)
    {
        std::vector<std::int32_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = static_cast<std::int32_t>((i * 7919) % 65536) - 32768;
        return v;
    }

    void PeakMeterBlock(benchmark::State& state)
    {
        const std::vector<std::int32_t> in = Signal(static_cast<std::size_t>(state.range(0)));
        PeakMeter meter;
        for (auto _ : state) {
            // Each pass starts with a restart, so the measured work is the same every iteration.
            meter.Restart(10);
            meter.Accumulate(in);
            meter.UpdateHold();
            benchmark::DoNotOptimize(meter.peak);
        }
        // Items are samples, so the reported rate is samples per second for this block length.
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(PeakMeterBlock)->Arg(64)->Arg(256)->Arg(1024);

    // The worst case: no sample reaches the level, so the whole block is scanned.
    void TriggerScanBlock(benchmark::State& state)
    {
        const std::vector<std::int32_t> in = Signal(static_cast<std::size_t>(state.range(0)));
        for (auto _ : state) {
            // A level of 40000 is above the largest sample Signal can produce (32767), so the
            // trigger never fires early.
            const bool fired = BlockReachesLevel(in, 40000, TDXTriggerMode::trgOnUp);
            benchmark::DoNotOptimize(fired);
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(TriggerScanBlock)->Arg(256);

    void EnvelopeFollowerTwoInputs(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        // Both inputs carry the same signal; only the cost of reading two inputs is measured.
        const std::vector<std::int32_t> left = Signal(n), right = Signal(n);
        const std::int32_t* inputs[] = { left.data(), right.data() };
        std::vector<std::int32_t> out(n);
        EnvelopeSettings settings;
        // These sample counts are set once outside the loop, so the follower's state carries on
        // from one iteration to the next instead of restarting.
        settings.attackSamples = 4410;
        settings.holdSamples = 8820;
        settings.decaySamples = 22353;
        EnvelopeFollower follower;
        for (auto _ : state) {
            follower.Process(inputs, out, settings);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(EnvelopeFollowerTwoInputs)->Arg(256);

    // Records continuously: the capture is re-armed whenever it completes.
    void ScopeCaptureBlock(benchmark::State& state)
    {
        const std::vector<std::int32_t> in = Signal(static_cast<std::size_t>(state.range(0)));
        // The capture memory of 3000 samples is longer than one 256-sample block, so a capture
        // spans more than one iteration.
        std::vector<std::int32_t> memory(3000);
        ScopeCapture capture;
        for (auto _ : state) {
            // Rearm runs only after Process reports that the capture is complete, which keeps
            // recording going without a gap.
            if (capture.Process(in, memory))
                capture.Rearm();
            benchmark::DoNotOptimize(memory.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(ScopeCaptureBlock)->Arg(256);

} // namespace
} // namespace nd
