// The file player's per-sample kernel: one file channel of interleaved 16-bit stereo frames
// added to a block, unscaled and with a gain per frame (a fade).
#include "soundfiles/PcmFrames.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace nd {
namespace {

    void AddPcmChannelBlock(benchmark::State& state)
    {
        const auto n = static_cast<std::size_t>(state.range(0));
        const bool fading = state.range(1) != 0;
        std::vector<std::uint8_t> frames(n * 4);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<std::uint8_t>(i * 31);
        std::vector<std::int32_t> gains(n);
        for (std::size_t i = 0; i < n; ++i)
            gains[i] = static_cast<std::int32_t>(i % 1025);
        std::vector<std::int32_t> out(n, 0);
        const PcmFrameLayout layout { PcmSampleKind::Signed16, 4 };
        for (auto _ : state) {
            AddPcmChannel(frames.data(), layout, 1, out, fading ? gains.data() : nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    BENCHMARK(AddPcmChannelBlock)->ArgsProduct({ { 256, 1024 }, { 0, 1 } });

} // namespace
} // namespace nd
