/*
 * Runs the engine's block cycle without hardware: the GUI thread calls Render, which sizes the
 * output buffer, hands a block count to a render thread started on first use, and waits on
 * jobChanged_ until that thread reports the job done. The render thread computes each block and
 * writes every channel's samples into output_, interleaved, while ReadInput serves capture frames
 * from memory at the same frame position. Changing the sample rate or block size stops the device,
 * brackets the change with BeforeChange and AfterChange, then restarts it only if it was running.
 * Capture input can be decoded from a wave file onto the 16-bit scale, and the output can be
 * written back as a wave file.
 */
#include "devices/TzmDXRenderDevice.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/Numbers.h"
#include "engine/ThreadName.h"
#include "soundfiles/WaveFile.h"
#include "support/RegularFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace nd {

const ClassInfo& TzmDXRenderDevice::StaticClassInfo()
{
    using D = TzmDXRenderDevice;
    // Built once, on first call; it adds zmDXOutputChannels to the base class's registered
    // properties.
    static const ClassInfo info
        = ClassInfoBuilder<D>("TzmDXRenderDevice", &TzmDXDSPCustom::StaticClassInfo())
              .Integer("zmDXOutputChannels", &D::zmDXOutputChannels, &D::SetzmDXOutputChannels)
              .Build();
    return info;
}

TzmDXRenderDevice::TzmDXRenderDevice(Component* owner)
    : TzmDXDSPCustom(owner)
{
}

TzmDXRenderDevice::~TzmDXRenderDevice() { StopRenderThread(); }

void TzmDXRenderDevice::SetzmDXDSPOn(bool on)
{
    // A repeated state and any change while loading are both ignored, so RunningStateReached fires
    // only on a real transition.
    if (on == GetzmDXDSPOn() || IsLoading())
        return;
    running_.store(on, std::memory_order_relaxed);
    RunningStateReached(on);
}

void TzmDXRenderDevice::Restart(bool wasRunning)
{
    // The format is propagated before the device is switched back on, so a restarted cycle starts
    // with the new rate or block size.
    PropagateFormat();
    if (wasRunning)
        SetzmDXDSPOn(true);
}

void TzmDXRenderDevice::SetzmDXSampleRate(TDXSampleRate rate)
{
    rate = ClampSampleRate(rate);
    if (rate == rate_)
        return;
    // The running state is read before switching off, because SetzmDXDSPOn(false) changes what
    // GetzmDXDSPOn answers.
    const bool wasRunning = GetzmDXDSPOn();
    SetzmDXDSPOn(false);
    BeforeChange();
    rate_ = rate;
    AfterChange();
    Restart(wasRunning);
}

void TzmDXRenderDevice::SetzmDXSampleCountDSP(TDXSampleCount count)
{
    count = ClampBlockSamples(count);
    if (count == blockSize_)
        return;
    const bool wasRunning = GetzmDXDSPOn();
    SetzmDXDSPOn(false);
    BeforeChange();
    blockSize_ = count;
    AfterChange();
    Restart(wasRunning);
}

void TzmDXRenderDevice::SetzmDXOutputChannels(int channels)
{
    // Values out of range are clamped, not rejected: 0 becomes 1.
    ChangeValue(outputChannels_, std::clamp(channels, 1, kMaxChannel + 1));
}

void TzmDXRenderDevice::SetCapture(std::vector<std::int32_t> interleaved, int channels)
{
    capture_ = std::move(interleaved);
    // A negative channel count becomes 0, which makes ReadInput report every channel as not
    // delivered.
    captureChannels_ = std::max(channels, 0);
}

void TzmDXRenderDevice::ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel)
{
    // This test also covers captureChannels_ == 0, so the division below never divides by zero.
    if (channel < 0 || channel >= captureChannels_) {
        delivered = false;
        return;
    }
    // A trailing partial frame is ignored. For example, 10 samples over 3 channels give 3 frames,
    // and frame 3 onward reads as silence.
    const std::int64_t frames = static_cast<std::int64_t>(capture_.size()) / captureChannels_;
    for (int i = 0; i < count; ++i) {
        const std::int64_t frame = captureFrame_ + i;
        buffer[i] = frame < frames
            ? capture_[static_cast<std::size_t>(frame * captureChannels_ + channel)]
            : 0;
    }
    delivered = true;
}

int TzmDXRenderDevice::Render(std::int64_t frames)
{
    if (frames <= 0)
        return 0;
    if (!GetzmDXDSPOn())
        SetzmDXDSPOn(true);
    const std::int64_t blocks = (frames + blockSize_ - 1) / blockSize_;
    // Everything the loop writes is allocated here, before the render thread takes the blocks.
    output_.assign(static_cast<std::size_t>(blocks * blockSize_ * outputChannels_), 0);
    outputFrame_ = 0;
    captureFrame_ = 0;
    skippedBlocks_ = 0;

    const double seconds = RunBlocks(blocks);
    const double audioSeconds = static_cast<double>(frames) / rate_;
    // For example, 10 s of audio computed in 2 s gives a factor of 5; a zero duration gives 0
    // rather than a division by zero.
    realTimeFactor_ = seconds > 0.0 ? audioSeconds / seconds : 0.0;

    output_.resize(static_cast<std::size_t>(frames * outputChannels_));
    return skippedBlocks_;
}

double TzmDXRenderDevice::RunBlocks(std::int64_t blocks)
{
    std::unique_lock lock(jobMutex_);
    if (!renderThread_.joinable())
        renderThread_ = std::thread([this] { RenderThreadMain(); });
    jobBlocks_ = blocks;
    jobChanged_.notify_all();
    // The predicate guards against spurious wakeups. It turns true only when the render thread
    // clears jobBlocks_ after finishing the job.
    jobChanged_.wait(lock, [this] { return jobBlocks_ == 0; });
    return jobSeconds_;
}

void TzmDXRenderDevice::StopRenderThread()
{
    {
        std::lock_guard lock(jobMutex_);
        // The flag is set under the mutex so the render thread's wait predicate cannot miss it
        // between its check and its sleep.
        quitRenderThread_ = true;
    }
    jobChanged_.notify_all();
    if (renderThread_.joinable())
        renderThread_.join();
}

void TzmDXRenderDevice::RenderThreadMain() noexcept
{
    SetCurrentThreadName("nd-audio");
    std::unique_lock lock(jobMutex_);
    for (;;) {
        jobChanged_.wait(lock, [this] { return quitRenderThread_ || jobBlocks_ > 0; });
        if (quitRenderThread_)
            return;
        const std::int64_t blocks = jobBlocks_;
        // The mutex is released during the computation and retaken only to publish the result and
        // wake RunBlocks.
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        RenderLoop(blocks);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        lock.lock();
        jobSeconds_ = spent.count();
        jobBlocks_ = 0;
        jobChanged_.notify_all();
    }
}

void TzmDXRenderDevice::RenderLoop(std::int64_t blocks) noexcept
{
    const int count = blockSize_;
    const int channels = outputChannels_;
    for (std::int64_t b = 0; b < blocks; ++b) {
        // frame0 is the first sample of this block's first frame. deliver writes one channel's
        // column with a stride of channels samples.
        std::int32_t* frame0 = output_.data() + outputFrame_ * channels;
        auto deliver = [frame0, channels](int channel, const std::int32_t* block, int n) {
            for (int i = 0; i < n; ++i)
                frame0[static_cast<std::ptrdiff_t>(i) * channels + channel] = block[i];
        };
        if (loadGuard_) {
            // A skipped block keeps the zeros written by Render's assign.
            if (!RunCycle(count, channels, true, deliver))
                ++skippedBlocks_;
        } else {
            // Without a deadline the measured load is always near 100 %: compute every block
            // and only measure.
            CycleStart();
            ComputeBlock(count, channels, deliver);
            CycleEnd();
        }
        // Capture and output advance together, so capture frame n lines up with output frame n.
        outputFrame_ += count;
        captureFrame_ += count;
    }
}

std::vector<std::int32_t> TzmDXRenderDevice::OutputChannel(int channel) const
{
    std::vector<std::int32_t> samples;
    if (channel < 0 || channel >= outputChannels_)
        return samples;
    samples.reserve(output_.size() / static_cast<std::size_t>(outputChannels_));
    for (std::size_t i = static_cast<std::size_t>(channel); i < output_.size();
         i += static_cast<std::size_t>(outputChannels_))
        samples.push_back(output_[i]);
    return samples;
}

namespace {

    std::runtime_error CaptureWaveFailure(const std::string& path, const TWaveFileInfo& info)
    {
        return std::runtime_error(WaveErrorMessage(info.ErrorCode, path));
    }

    // One sample of a frame on the 16-bit scale.
    std::int32_t DecodeSample(const std::uint8_t* p, const TWaveFileInfo& info)
    {
        if (info.IeeeFloat) {
            float f;
            std::memcpy(&f, p, sizeof f);
            // Float is scaled so that 1.0 maps to 32768, and the result is kept as 32-bit without
            // clipping.
            return RoundToInt(static_cast<double>(f) * 32768.0);
        }
        switch (info.Format.BitsPerSample) {
        case 8:
            // Unsigned 8-bit centred on 128. For example, 255 gives 127 * 256 = 32512.
            return (static_cast<std::int32_t>(p[0]) - 128) * 256;
        case 16:
            return static_cast<std::int16_t>(p[0] | (p[1] << 8));
        case 24:
            // The three bytes fill the top of a 32-bit word, and the shift by 16 keeps the sign
            // and drops the lowest byte. For example, bytes 00 00 80 give -32768.
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8)
                       | (static_cast<std::uint32_t>(p[1]) << 16)
                       | (static_cast<std::uint32_t>(p[2]) << 24))
                >> 16;
        default: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            // Only the upper 16 bits are kept.
            return v >> 16;
        }
        }
    }

} // namespace

void TzmDXRenderDevice::LoadCaptureWave(const std::string& path)
{
    if (const std::string problem = RegularFileProblem(path); !problem.empty())
        throw std::runtime_error(path + ": " + problem);
    TWaveFileInfo info;
    if (!WaveOpenForRead(path, info, WaveSampleFormats::PcmOrFloat))
        throw CaptureWaveFailure(path, info);
    const int channels = info.Format.Channels;
    const int bytesPerSample = info.Format.BitsPerSample / 8;
    // Rejects a header whose frame stride is too short to hold every channel's sample.
    if (channels <= 0 || bytesPerSample <= 0
        || info.Format.BlockAlign < channels * bytesPerSample) {
        WaveClose(info);
        throw std::runtime_error(path + ": unsupported sample format");
    }
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(info.FrameCount) * info.Format.BlockAlign);
    try {
        info.Stream->ReadExact(bytes.data(), bytes.size());
    } catch (const StreamError& e) {
        // The wave file is closed before the error is rethrown, on this path as on every other
        // failure path.
        WaveClose(info);
        throw std::runtime_error(path + ": " + e.what());
    }
    WaveClose(info);
    std::vector<std::int32_t> samples(static_cast<std::size_t>(info.FrameCount) * channels);
    // Each sample sits at frame * BlockAlign + c * bytesPerSample, so any padding bytes beyond the
    // samples in a frame are skipped.
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(info.FrameCount); ++frame)
        for (int c = 0; c < channels; ++c)
            samples[frame * channels + c] = DecodeSample(
                bytes.data() + frame * info.Format.BlockAlign + c * bytesPerSample, info);
    SetCapture(std::move(samples), channels);
}

void TzmDXRenderDevice::WriteOutputWave(const std::string& path, RenderSampleFormat format) const
{
    RenderWaveWriter writer(path, outputChannels_, static_cast<std::uint32_t>(rate_), format);
    writer.Append(output_);
    writer.Finish();
}

} // namespace nd
