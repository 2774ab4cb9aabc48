// OfflineRender: runs a graph bound to the offline device for a given length and streams what
// it delivers into a sound file (wave, FLAC or MP3), in chunks of whole blocks. Between chunks the
// GUI thread's posted calls run, the graph's timer ticks in rendered time, the sources that read
// ahead are filled, and a progress display can follow. Nothing in it waits for a clock.
// Thread: GUI (the device computes each chunk on its render thread while this one waits); file
// I/O, may allocate.
#pragma once

#include "devices/RenderOutputFormat.h"

#include <cstdint>
#include <functional>
#include <string>

namespace nd {

class TzmDXRenderDevice;
class QueuedGuiDispatcher;

struct OfflineRenderSettings {
    RenderFileFormat format;
    // The graph's timer: called once per tickMs of rendered audio, between chunks, so what the
    // ticks drive follows the sound rather than the machine's speed.
    std::function<void()> tick;
    int tickMs = 50;
    // Called before each chunk: fills the graph's sources that read ahead (the file players) on
    // this thread, so that the chunk finds every frame it plays in memory. With sourceFrames
    // above 0, no chunk is longer than that: the frames such a source holds after a fill.
    std::function<void()> fillSources;
    std::int64_t sourceFrames = 0;
    // Called after each chunk with the frames done so far and the total.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    // Asked before each chunk: true ends the render early, with a complete file of what was
    // rendered so far.
    std::function<bool()> stopRequested;
};

struct OfflineRenderResult {
    std::int64_t frames = 0;
    double computeSeconds = 0.0; // time the render thread spent in the device's cycles
    double cpuSeconds = 0.0; // processor time of the whole program (every thread) over the render
    double wallSeconds = 0.0; // clock time of the whole render, writing the file included
    std::int32_t peak = 0; // largest magnitude delivered, on the 16-bit scale
    std::int64_t clipped = 0; // samples beyond what a 16-bit file holds
    bool interrupted = false; // stopRequested ended it before all frames were rendered
    // Seconds of audio per second of processor time, and per second of clock time: a render that
    // waits for nothing has the two close together.
    double RealTimeFactorByCpu(int rate) const { return AudioPer(rate, cpuSeconds); }
    double RealTimeFactorByWall(int rate) const { return AudioPer(rate, wallSeconds); }

private:
    double AudioPer(int rate, double seconds) const
    {
        return seconds > 0.0 ? static_cast<double>(frames) / rate / seconds : 0.0;
    }
};

// Renders frames from the device's present state into path, the audio random generator
// restarted first so that equal graphs give equal files. The device's capture input (as set
// before the call) plays from its start across the chunks. Throws std::runtime_error naming the
// file when it cannot be written; a file cut short (by a failure or a stop) stays valid.
OfflineRenderResult RenderToWave(TzmDXRenderDevice& device, QueuedGuiDispatcher& gui,
    std::int64_t frames, const std::string& path, const OfflineRenderSettings& settings = {});

} // namespace nd
