// The poll cycle of TzmDXDSP: the half of the device that runs on its poll thread ("nd-audio").
// Thread: poll thread (or the caller's with manual polling); lock-free, no allocation.
#include "devices/TzmDXDSP.h"

#include "devices/DXPollArithmetic.h"
#include "engine/GuiDispatcher.h"
#include "engine/SampleConversion.h"
#include "engine/ThreadName.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace nd {

namespace {

    constexpr std::int64_t kNsPerMs = 1000000;
    constexpr std::int64_t kNsPerSecond = 1000000000;
    // The poll thread checks for a stop at least this often, however long its period.
    constexpr std::int64_t kLongestSleepNs = 20 * kNsPerMs;

    std::int64_t MonotonicNs() noexcept
    {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
    }

    void SleepUntilNs(std::int64_t ns) noexcept
    {
        timespec t;
        t.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
        t.tv_nsec = static_cast<long>(ns % kNsPerSecond);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) { }
    }

} // namespace

void TzmDXDSP::PollLoop() noexcept
{
    SetCurrentThreadName("nd-audio");
    // Real-time scheduling where the system grants it; a plain thread otherwise.
    sched_param param {};
    param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), 10);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    GuiDispatcher* dispatcher = MainGuiDispatcher();

    const std::int64_t periodNs = pollPeriodMs_ * kNsPerMs;
    std::int64_t next = MonotonicNs();
    while (!stopPoll_.load(std::memory_order_relaxed)) {
        next += periodNs;
        for (std::int64_t now = MonotonicNs(); now < next && !stopPoll_.load(); now = MonotonicNs())
            SleepUntilNs(std::min(next, now + kLongestSleepNs));
        if (stopPoll_.load(std::memory_order_relaxed))
            break;
        PollOnce();
        // After a stall longer than a period, keep the rhythm from now instead of catching up.
        const std::int64_t now = MonotonicNs();
        if (now - next > periodNs)
            next = now;
    }
    // Outside the cycle: the device is finished, so handing the report over may allocate.
    if (lost_.load(std::memory_order_acquire) && dispatcher) {
        std::weak_ptr<int> alive = alive_;
        dispatcher->Post([this, alive] {
            if (alive.lock())
                CheckDeviceLost();
        });
    }
}

std::int64_t TzmDXDSP::AvailOf(PcmStream& pcm) noexcept
{
    const std::int64_t avail = pcm.Avail();
    // A whole ring free (or captured) is an xrun, as ALSA's default stop threshold has it,
    // whether or not the PCM says so: the JACK plugin, for one, plays silence and carries on.
    return avail >= pcm.RingFrames() ? -EPIPE : avail;
}

void TzmDXDSP::PollOnce() noexcept
{
    if (!pacing_ || lost_.load(std::memory_order_relaxed))
        return;
    const std::int64_t avail = AvailOf(*pacing_);
    if (avail < 0) {
        StreamError(pacingIsInput_, pacingIndex_, avail);
        FinishResync();
        return;
    }
    const std::int64_t blocks = DXWholeBlocks(avail, ringFrames_, blockSize_);
    const std::int64_t chunk = blocks * blockSize_;
    pacingLeftover_ = DXUsableFrames(avail, ringFrames_) - chunk;
    if (blocks == 0) {
        FinishResync();
        return;
    }
    CycleStart();
    CaptureChunk(chunk);
    ComputeChunk(blocks);
    PlayChunk(chunk);
    FinishResync();
    CycleEnd();
}

void TzmDXDSP::CaptureChunk(std::int64_t chunk) noexcept
{
    for (int i = 0; i < kDXMaxPairs; ++i) {
        InputPair& p = inputs_[i];
        p.Captured = false;
        if (i >= countInput_ || !p.Pcm)
            continue;
        const std::int64_t avail = AvailOf(*p.Pcm);
        if (avail < 0) {
            StreamError(true, i, avail);
            continue;
        }
        const std::int64_t position = p.FramesTaken + avail;
        p.StallCount = position == p.LastPosition ? p.StallCount + 1 : 0;
        if (p.StallCount >= kDXStallPolls) {
            TroubleCounters().NoteDeviceError();
            p.Pcm->Drop();
            p.Pcm->Prepare();
            p.Pcm->Start();
            p.StallCount = 0;
            p.FramesTaken = 0;
            p.LastPosition = -1;
            continue;
        }
        p.LastPosition = position;
        if (inputResync_)
            continue;
        // Fewer frames than the chunk: the capture is behind the pacing device.
        if (avail < chunk) {
            inputResync_ = true;
            continue;
        }
        const std::int64_t read = p.Pcm->Read(captureBuffers_[i].data(), chunk);
        if (read < 0) {
            StreamError(true, i, read);
            continue;
        }
        p.FramesTaken += read;
        if (read < chunk) {
            inputResync_ = true;
            continue;
        }
        p.Captured = true;
    }
}

void TzmDXDSP::ComputeChunk(std::int64_t blocks) noexcept
{
    const std::size_t chunkSamples = static_cast<std::size_t>(blocks * blockSize_ * 2);
    // Whatever no node delivers is silence: never the frames of an earlier turn of the ring.
    for (int p = 0; p < countOutput_; ++p)
        if (outputs_[p].Pcm)
            std::fill_n(playBuffers_[p].begin(), chunkSamples, std::int16_t(0));
    // Above the load guard the chunk plays as silence.
    if (!LoadAllowsCycle(false))
        return;
    const std::int64_t blockSize = blockSize_;
    for (blockIndex_ = 0; blockIndex_ < blocks; ++blockIndex_) {
        const std::int64_t first = blockIndex_ * blockSize * 2;
        ComputeBlock(blockSize_, outputChannels_,
            [this, first](int channel, const std::int32_t* block, int count) {
                const int pair = channel / 2;
                if (!outputs_[pair].Pcm)
                    return;
                std::int16_t* out = playBuffers_[pair].data() + first + (channel - 2 * pair);
                for (int i = 0; i < count; ++i)
                    out[2 * i] = ClipTo16Bit(block[i]);
            });
    }
    blockIndex_ = 0;
}

void TzmDXDSP::PlayChunk(std::int64_t chunk) noexcept
{
    for (int i = 0; i < countOutput_; ++i) {
        PcmStream* pcm = outputs_[i].Pcm.get();
        if (!pcm)
            continue;
        const std::int64_t avail = AvailOf(*pcm);
        if (avail < 0) {
            StreamError(false, i, avail);
            continue;
        }
        if (outputResync_)
            continue;
        // Less room than the chunk: the ring would overtake the hardware.
        if (avail < chunk) {
            outputResync_ = true;
            continue;
        }
        const std::int64_t written = pcm->Write(playBuffers_[i].data(), chunk);
        if (written < 0)
            StreamError(false, i, written);
        else if (written < chunk)
            outputResync_ = true;
    }
}

void TzmDXDSP::FinishResync() noexcept
{
    if (lost_.load(std::memory_order_relaxed))
        return;
    std::int64_t keep = pacingLeftover_;
    if (outputResync_) {
        // Every ring full again: the hardware is a whole ring behind what comes next.
        for (int i = 0; i < countOutput_; ++i)
            if (outputs_[i].Pcm) {
                const int result = FillWithSilence(*outputs_[i].Pcm);
                if (result < 0)
                    StreamError(false, i, result);
            }
        outputResync_ = false;
        inputResync_ = true;
        keep = 0;
        SetOverload();
    }
    if (inputResync_) {
        // Every capture holds as many frames as the pacing device has left over.
        for (int i = 0; i < countInput_; ++i) {
            InputPair& p = inputs_[i];
            if (!p.Pcm || (pacingIsInput_ && i == pacingIndex_))
                continue;
            const std::int64_t avail = p.Pcm->Avail();
            if (avail > keep) {
                const std::int64_t dropped = p.Pcm->Forward(avail - keep);
                if (dropped > 0)
                    p.FramesTaken += dropped;
            }
        }
        inputResync_ = false;
        SetOverload();
    }
}

int TzmDXDSP::FillWithSilence(PcmStream& pcm) noexcept
{
    const std::int64_t silenceFrames = static_cast<std::int64_t>(silence_.size() / 2);
    // Bounded: a ring is full after a few writes, whatever the PCM reports.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::int64_t avail = pcm.Avail();
        if (avail < 0)
            return static_cast<int>(avail);
        if (avail == 0 || silenceFrames == 0)
            return 0;
        const std::int64_t written = pcm.Write(silence_.data(), std::min(avail, silenceFrames));
        if (written == -EAGAIN || written == 0)
            return 0;
        if (written < 0)
            return static_cast<int>(written);
    }
    return 0;
}

void TzmDXDSP::StreamError(bool input, int pair, std::int64_t error) noexcept
{
    PcmStream& pcm = input ? *inputs_[pair].Pcm : *outputs_[pair].Pcm;
    int result = 0;
    switch (error) {
    case -EAGAIN:
        return;
    case -EPIPE:
        // An xrun: the hardware ran past what was written (or captured past what was read).
        TroubleCounters().NoteXrun();
        result = pcm.Prepare();
        if (result >= 0 && !input)
            result = FillWithSilence(pcm);
        if (result >= 0)
            result = pcm.Start();
        SetOverload();
        break;
    case -ESTRPIPE:
        // Suspended: resume when the system lets us, else start over.
        result = pcm.Resume();
        if (result != -EAGAIN)
            TroubleCounters().NoteDeviceError();
        if (result == -EAGAIN)
            return;
        if (result < 0) {
            result = pcm.Prepare();
            if (result >= 0 && !input)
                result = FillWithSilence(pcm);
            if (result >= 0)
                result = pcm.Start();
        }
        break;
    default:
        result = static_cast<int>(error);
        break;
    }
    if (result < 0 && result != -EAGAIN) {
        DeviceLost(input, pair, result);
        return;
    }
    if (input) {
        inputs_[pair].FramesTaken = 0;
        inputs_[pair].LastPosition = -1;
        inputResync_ = true;
    } else {
        outputResync_ = true;
    }
}

void TzmDXDSP::DeviceLost(bool input, int pair, int error) noexcept
{
    if (lost_.load(std::memory_order_relaxed))
        return;
    TroubleCounters().NoteDeviceError();
    lostError_ = error;
    lostInput_ = input;
    lostPair_ = pair;
    lost_.store(true, std::memory_order_release);
    stopPoll_.store(true, std::memory_order_relaxed);
}

// ---- Capture delivery (poll thread, inside a block) ----

void TzmDXDSP::ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel)
{
    int pair = channel / 2;
    if (pair >= countInput_)
        pair = 0;
    const auto side = static_cast<std::size_t>(channel % 2);
    const std::vector<std::int16_t>& frames = captureBuffers_[pair];
    const std::size_t first = static_cast<std::size_t>(blockIndex_) * count * 2;
    delivered = channel >= 0 && count > 0 && inputs_[pair].Pcm && inputs_[pair].Captured
        && first + static_cast<std::size_t>(count) * 2 <= frames.size();
    if (!delivered)
        return;
    for (int i = 0; i < count; ++i)
        buffer[i] = frames[first + static_cast<std::size_t>(i) * 2 + side];
}

} // namespace nd
