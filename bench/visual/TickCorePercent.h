// The share of one core the GUI's work takes at one graphics tick per 50 ms, as a counter the
// window benchmarks report.
// Thread: the benchmark's thread.
#pragma once

#include <benchmark/benchmark.h>

namespace nd {

inline constexpr double kGuiTickSeconds = 0.05;

// The processor time of a tick against the tick's length, in percent of one core.
inline void ReportTickCorePercent(benchmark::State& state)
{
    state.counters["core_percent"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * kGuiTickSeconds / 100.0,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace nd
