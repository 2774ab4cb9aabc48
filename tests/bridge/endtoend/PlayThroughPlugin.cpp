// A stand-in host sequencer for the end-to-end check: loads one of our plug-ins, plays a 441 Hz
// tone into it block by block at the pace of real time, and says what came back.
// Usage: play_through_plugin PLUGIN.so SECONDS
// Prints: "blocks N, sounding S, output peak P dBFS, slowest block T ms, tone at 441 Hz: yes|no".
#include "bridge/plugin/Vst2TestHost.h"
#include "support/SignalMeasures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;
constexpr double kToneHz = 441.0;

// The tone's share of the signal's power.
double ToneShare(const std::vector<float>& x)
{
    const double amplitude = nd::test::ToneAmplitude(x, kToneHz, kRate);
    const double rms = nd::test::Rms(x);
    return rms > 0.0 ? amplitude * amplitude / 2.0 / (rms * rms) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLUGIN.so SECONDS\n", argv[0]);
        return 2;
    }
    nd::test::Vst2HostOptions options;
    options.sampleRate = kRate;
    options.blockSize = kBlock;
    nd::test::Vst2TestHost host(argv[1], options);
    if (!host.Effect()) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], host.Error().c_str());
        return 1;
    }
    host.Start();
    const int inputs = host.Effect()->numInputs;
    const int outputs = host.Effect()->numOutputs;
    const int blocks = static_cast<int>(std::atof(argv[2]) * kRate / kBlock);
    std::vector<std::vector<float>> in(
        static_cast<std::size_t>(inputs), std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(
        static_cast<std::size_t>(outputs), std::vector<float>(kBlock));
    std::vector<float> lastSecond; // of the left output
    int sounding = 0;
    float peak = 0.0f;
    double slowestMs = 0.0;
    const auto blockTime = std::chrono::duration<double>(kBlock / kRate);
    auto next = std::chrono::steady_clock::now();
    long frame = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i, ++frame) {
            const float v = 0.5f
                * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz * frame / kRate));
            for (auto& channel : in)
                channel[static_cast<std::size_t>(i)] = v;
        }
        const auto started = std::chrono::steady_clock::now();
        host.ProcessReplacing(in, out, kBlock);
        slowestMs = std::max(slowestMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        float blockPeak = 0.0f;
        for (float v : out[0])
            blockPeak = std::max(blockPeak, std::fabs(v));
        sounding += blockPeak > 0.0f ? 1 : 0;
        peak = std::max(peak, blockPeak);
        lastSecond.insert(lastSecond.end(), out[0].begin(), out[0].end());
        if (lastSecond.size() > static_cast<std::size_t>(kRate))
            lastSecond.erase(lastSecond.begin(), lastSecond.begin() + kBlock);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
        std::this_thread::sleep_until(next);
    }
    host.Stop();
    const double peakDb = peak > 0 ? 20.0 * std::log10(peak) : -999.0;
    std::printf("blocks %d, sounding %d, output peak %.1f dBFS, slowest block %.0f ms, tone at "
                "441 Hz: %s\n",
        blocks, sounding, peakDb, slowestMs, ToneShare(lastSecond) > 0.8 ? "yes" : "no");
    return 0;
}
