#include "app/OfflineRender.h"

#include "devices/TzmDXRenderDevice.h"
#include "engine/ProgramRandom.h"
#include "engine/QueuedGuiDispatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace nd {
namespace {

    // Processor time of every thread of the program.
    double ProcessCpuSeconds()
    {
        timespec t {};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

} // namespace

OfflineRenderResult RenderToWave(TzmDXRenderDevice& device, QueuedGuiDispatcher& gui,
    std::int64_t frames, const std::string& path, const OfflineRenderSettings& settings)
{
    const int rate = device.zmDXSampleRate();
    const int block = device.zmDXSampleCountDSP();
    const int outputs = device.zmDXOutputChannels();
    const std::unique_ptr<RenderOutputFile> writer
        = OpenRenderOutput(path, outputs, static_cast<std::uint32_t>(rate), settings.format);
    if (frames > writer->MaxFrames())
        throw std::runtime_error(path + ": too long for a file of its kind");

    // A chunk is whole blocks, so the graph's time and the file's stay in step, about one timer
    // interval long, so the ticks land close to their time, and no longer than the sources hold.
    const std::int64_t tickFrames
        = std::max<std::int64_t>(1, std::int64_t { rate } * std::max(settings.tickMs, 1) / 1000);
    const std::int64_t chunkLimit
        = settings.sourceFrames > 0 ? std::min(tickFrames, settings.sourceFrames) : tickFrames;
    const std::int64_t chunkFrames = std::max<std::int64_t>(1, chunkLimit / block) * block;
    // The device plays its capture from the start at every Render: each chunk gets its slice.
    const std::vector<std::int32_t> capture = device.Capture();
    const int captureChannels = device.CaptureChannels();
    const std::int64_t captureFrames
        = captureChannels > 0 ? static_cast<std::int64_t>(capture.size()) / captureChannels : 0;

    // No audio thread runs between chunks, so the cycle's generator may be reset from here.
    AudioRandom().Restart();
    OfflineRenderResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    std::int64_t ticks = 0;
    while (result.frames < frames) {
        if (settings.stopRequested && settings.stopRequested()) {
            result.interrupted = true;
            break;
        }
        const std::int64_t n = std::min(chunkFrames, frames - result.frames);
        if (captureChannels > 0) {
            const std::int64_t first = std::min(result.frames, captureFrames);
            const std::int64_t last = std::min(result.frames + n, captureFrames);
            device.SetCapture(std::vector<std::int32_t>(capture.begin() + first * captureChannels,
                                  capture.begin() + last * captureChannels),
                captureChannels);
        }
        if (settings.fillSources)
            settings.fillSources();
        device.Render(n);
        if (device.RealTimeFactor() > 0.0)
            result.computeSeconds += static_cast<double>(n) / rate / device.RealTimeFactor();
        for (std::int32_t sample : device.Output()) {
            const std::int32_t magnitude = sample < 0 ? -std::max(sample, -0x7FFFFFFF) : sample;
            result.peak = std::max(result.peak, magnitude);
            result.clipped += sample > 32767 || sample < -32768;
        }
        writer->Append(device.Output());
        result.frames += n;
        gui.RunPending();
        for (; settings.tick && (ticks + 1) * tickFrames <= result.frames; ++ticks)
            settings.tick();
        if (settings.progress)
            settings.progress(result.frames, frames);
    }
    writer->Finish();
    result.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    result.wallSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (captureChannels > 0)
        device.SetCapture(capture, captureChannels);
    return result;
}

} // namespace nd
