// TzmDXRenderDevice: a device without hardware. It runs the same cycle as the sound-card devices
// as fast as the machine allows, feeds its capture channels from memory (or a wave file) and
// keeps what its output channels deliver, for the render command and for tests.
// Thread: the render loop runs on the device's one render thread ("nd-audio"), lock-free and
// without allocation; it starts with the first Render, waits between renders and ends with the
// device. Everything else on the GUI thread, which waits in Render while the blocks are computed.
#pragma once

#include "devices/RenderWaveWriter.h"
#include "engine/TzmDXDSPCustom.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nd {

class TzmDXRenderDevice : public TzmDXDSPCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXRenderDevice(Component* owner);
    ~TzmDXRenderDevice() override;

    bool GetzmDXDSPOn() const override { return running_.load(std::memory_order_relaxed); }
    void SetzmDXDSPOn(bool on) override;
    TDXSampleRate GetzmDXSampleRate() const override { return rate_; }
    void SetzmDXSampleRate(TDXSampleRate rate) override;
    TDXSampleCount GetzmDXSampleCountDSP() const override { return blockSize_; }
    void SetzmDXSampleCountDSP(TDXSampleCount count) override;
    void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) override;

    int zmDXOutputChannels() const { return outputChannels_; }
    void SetzmDXOutputChannels(int channels);

    // The load guard is off by default: rendering has no deadline, so every block is computed.
    bool LoadGuard() const { return loadGuard_; }
    void SetLoadGuard(bool on) { loadGuard_ = on; }

    // Capture input: interleaved frames on the 16-bit scale. Past its end the channels deliver
    // silence; channels beyond it deliver nothing.
    void SetCapture(std::vector<std::int32_t> interleaved, int channels);
    // Reads capture input from a wave file; throws std::runtime_error naming the file and why.
    void LoadCaptureWave(const std::string& path);
    // The capture input as set: interleaved, CaptureChannels per frame.
    const std::vector<std::int32_t>& Capture() const { return capture_; }
    int CaptureChannels() const { return captureChannels_; }

    // Runs the device for frames sample frames (whole blocks; the output keeps exactly frames).
    // Starts the device first when it is not running. Returns the number of blocks skipped by
    // the load guard.
    int Render(std::int64_t frames);
    // What the output channels delivered: interleaved, zmDXOutputChannels per frame; a channel
    // with no delivered block holds zeros.
    const std::vector<std::int32_t>& Output() const { return output_; }
    std::vector<std::int32_t> OutputChannel(int channel) const;
    // Seconds of audio rendered per second the render thread spent computing in the last Render.
    double RealTimeFactor() const { return realTimeFactor_; }

    // Writes the output as a wave file: 16-bit with the sound cards' clipping, or 32-bit float
    // without clipping. Throws std::runtime_error naming the file and why.
    void WriteOutputWave(const std::string& path, RenderSampleFormat format) const;

private:
    // Render thread.
    void RenderThreadMain() noexcept;
    void RenderLoop(std::int64_t blocks) noexcept;
    // GUI thread: hands blocks to the render thread and waits for them; answers the seconds the
    // render thread spent on them.
    double RunBlocks(std::int64_t blocks);
    void StopRenderThread();
    void Restart(bool wasRunning);

    std::atomic<bool> running_ { false };
    TDXSampleRate rate_ = 44100;
    TDXSampleCount blockSize_ = 256;
    int outputChannels_ = 2;
    bool loadGuard_ = false;

    std::vector<std::int32_t> capture_;
    int captureChannels_ = 0;
    std::int64_t captureFrame_ = 0; // audio thread: first frame of the current block

    std::vector<std::int32_t> output_;
    std::int64_t outputFrame_ = 0; // audio thread
    int skippedBlocks_ = 0; // audio thread
    double realTimeFactor_ = 0.0;

    // Between the GUI and the render thread; the render thread waits only between renders.
    std::thread renderThread_;
    std::mutex jobMutex_;
    std::condition_variable jobChanged_;
    std::int64_t jobBlocks_ = 0; // under jobMutex_: blocks asked for and not yet done
    double jobSeconds_ = 0.0; // under jobMutex_: the render thread's time for the last job
    bool quitRenderThread_ = false; // under jobMutex_
};

} // namespace nd
