#include "devices/TzmDXDSP.h"

#include "devices/DXPollArithmetic.h"
#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/GuiDispatcher.h"
#include "engine/SampleConversion.h"
#include "engine/ThreadName.h"
#include "platform/alsa/AlsaPcmBackend.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

namespace nd {

namespace {

    template <int I> int InputNo(const TzmDXDSP& d) { return d.GetInputDeviceNo(I); }
    template <int I> void SetInputNo(TzmDXDSP& d, int no) { d.SetInputDeviceNo(I, no); }
    template <int I> int OutputNo(const TzmDXDSP& d) { return d.GetOutputDeviceNo(I); }
    template <int I> void SetOutputNo(TzmDXDSP& d, int no) { d.SetOutputDeviceNo(I, no); }

    template <int... I>
    void AddDeviceNumbers(ClassInfoBuilder<TzmDXDSP>& b, std::integer_sequence<int, I...>)
    {
        (b.Integer("zmDXDeviceInputs.zmDXDevice" + std::to_string(I), &InputNo<I>, &SetInputNo<I>),
            ...);
        (b.Integer(
             "zmDXDeviceOutputs.zmDXDevice" + std::to_string(I), &OutputNo<I>, &SetOutputNo<I>),
            ...);
    }

    TDXDeviceNo ClampDeviceNo(int no)
    {
        return static_cast<TDXDeviceNo>(std::clamp<int>(no, kDXDeviceAutomatic, kDXDeviceNoMax));
    }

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

const ClassInfo& TzmDXDSP::StaticClassInfo()
{
    using D = TzmDXDSP;
    static const ClassInfo info = [] {
        ClassInfoBuilder<D> b("TzmDXDSP", &TzmDXDSPCustom::StaticClassInfo());
        AddDeviceNumbers(b, std::make_integer_sequence<int, kDXMaxPairs>());
        b.Integer("zmDXDeviceCountInput", &D::zmDXDeviceCountInput, &D::SetzmDXDeviceCountInput)
            .Integer(
                "zmDXDeviceCountOutput", &D::zmDXDeviceCountOutput, &D::SetzmDXDeviceCountOutput)
            .Integer("zmDXDeviceLatency", &D::zmDXDeviceLatency, nullptr)
            .Integer(
                "zmDXDeviceSampleCount", &D::zmDXDeviceSampleCount, &D::SetzmDXDeviceSampleCount)
            .Integer("zmDXDeviceInterrupts", &D::zmDXDeviceInterrupts, &D::SetzmDXDeviceInterrupts);
        return b.Build();
    }();
    return info;
}

TzmDXDSP::TzmDXDSP(Component* owner)
    : TzmDXDSPCustom(owner)
    , backend_(&SystemAlsaBackend())
{
    ClearDevices();
    NilDevices();
}

TzmDXDSP::~TzmDXDSP() { DXEngineStop(); }

// ---- Properties (GUI thread) ----

TDXSampleRate TzmDXDSP::GetzmDXSampleRate() const
{
    if (GetzmDXDSPOn() && outputs_[0].Pcm)
        return outputs_[0].Pcm->Rate();
    return sampleRate_;
}

template <class T> void TzmDXDSP::Reconfigure(T& field, T value, bool propagate, bool changeDevice)
{
    if (field == value)
        return;
    const bool wasOn = GetzmDXDSPOn();
    if (wasOn)
        SetzmDXDSPOn(false);
    BeforeChange();
    field = value;
    AfterChange();
    if (propagate)
        PropagateFormat();
    if (changeDevice)
        DoChangeDevice();
    if (wasOn)
        SetzmDXDSPOn(true);
}

void TzmDXDSP::SetzmDXSampleRate(TDXSampleRate rate)
{
    Reconfigure(sampleRate_, ClampSampleRate(rate), true, false);
}

void TzmDXDSP::SetzmDXSampleCountDSP(TDXSampleCount count)
{
    Reconfigure(blockSize_, ClampBlockSamples(count), true, false);
}

void TzmDXDSP::SetzmDXDeviceSampleCount(TDXSampleCount frames)
{
    Reconfigure(deviceSampleCount_,
        std::clamp<TDXSampleCount>(frames, kMinSampleCount, kDXMaxDeviceSampleCount), false, false);
}

void TzmDXDSP::SetzmDXDeviceInterrupts(int interrupts)
{
    Reconfigure(interrupts_, std::clamp(interrupts, 1, kDXMaxInterrupts), false, false);
}

void TzmDXDSP::SetzmDXDeviceCount(int index, int count)
{
    count = std::clamp(count, 1, kDXMaxPairs);
    Reconfigure(index == 0 ? countInput_ : countOutput_, count, false, false);
}

std::int64_t TzmDXDSP::zmDXDeviceLatency() const
{
    return DXLatencyMs(deviceSampleCount_, sampleRate_);
}

int TzmDXDSP::GetInputDeviceNo(int pair) const
{
    return pair >= 0 && pair < kDXMaxPairs ? inputs_[pair].DeviceNo : kDXDeviceNone;
}

int TzmDXDSP::GetOutputDeviceNo(int pair) const
{
    return pair >= 0 && pair < kDXMaxPairs ? outputs_[pair].DeviceNo : kDXDeviceNone;
}

void TzmDXDSP::SetInputDeviceNo(int pair, int deviceNo)
{
    if (pair >= 0 && pair < kDXMaxPairs)
        Reconfigure(inputs_[pair].DeviceNo, ClampDeviceNo(deviceNo), false, true);
}

void TzmDXDSP::SetOutputDeviceNo(int pair, int deviceNo)
{
    if (pair >= 0 && pair < kDXMaxPairs)
        Reconfigure(outputs_[pair].DeviceNo, ClampDeviceNo(deviceNo), false, true);
}

void TzmDXDSP::DoChangeDevice()
{
    if (OnzmDXChangeDevice)
        OnzmDXChangeDevice();
}

bool TzmDXDSP::HasOutputChannel(int channel) const
{
    const int pair = channel / 2;
    return channel >= 0 && pair < countOutput_ && outputs_[pair].DeviceNo >= 0;
}

namespace {

    void FillInfo(const std::vector<PcmDeviceEntry>& entries, int no, TDXDeviceInfo& info)
    {
        info = TDXDeviceInfo();
        if (no < 0 || no >= static_cast<int>(entries.size()))
            return;
        info.Index = no;
        info.Name = entries[static_cast<std::size_t>(no)].name;
        info.Description = entries[static_cast<std::size_t>(no)].description;
    }

} // namespace

void TzmDXDSP::zmDXGetOutputDeviceInfo(int no, TDXDeviceInfo& info)
{
    FillInfo(OutputDevices(), no, info);
}

void TzmDXDSP::zmDXGetInputDeviceInfo(int no, TDXDeviceInfo& info)
{
    FillInfo(InputDevices(), no, info);
}

void TzmDXDSP::SetBackend(PcmBackend* backend)
{
    if (GetzmDXDSPOn())
        SetzmDXDSPOn(false);
    backend_ = backend ? backend : &SystemAlsaBackend();
}

void TzmDXDSP::SetzmDXDSPOn(bool on)
{
    if (on == GetzmDXDSPOn() || IsLoading())
        return;
    if (on) {
        dspOn_.store(DXEngineStart(), std::memory_order_relaxed);
    } else {
        DXEngineStop();
        dspOn_.store(false, std::memory_order_relaxed);
    }
    RunningStateReached(GetzmDXDSPOn());
}

// ---- Errors (GUI thread) ----

void TzmDXDSP::InitError(std::uint32_t code, const std::string& actionKey,
    const std::string& errorText, const std::string& tipKey, bool translateErrorText)
{
    const std::string action = LangText(actionKey);
    const std::string tip = tipKey.empty() ? std::string() : LangText(tipKey);
    const std::string error = translateErrorText ? LangText(errorText) : errorText;
    if (OnzmDXInitError) {
        OnzmDXInitError(code, action, error, tip);
        return;
    }
    std::string text = LangText("CDX_ErrorAction") + " " + action + "\r\r"
        + LangText("CDX_ErrorError") + " " + error;
    if (!tip.empty())
        text += "\r\r" + LangText("CDX_ErrorTip") + " " + tip;
    CurrentDialogs().ShowError(text, LangText("CDX_ErrorCaption"), EngineLanguageIndex());
}

bool TzmDXDSP::DXerrorCheck(int result, const std::string& actionKey, const std::string& tipKey)
{
    if (result >= 0)
        return true;
    InitError(
        static_cast<std::uint32_t>(-result), actionKey, backend_->ErrorText(result), tipKey, false);
    return false;
}

void TzmDXDSP::ReportOpenFailure(bool input, const PcmOpenFailure& failure)
{
    std::string action, tip;
    switch (failure.step) {
    case PcmOpenStep::Open:
        if (failure.error == -EBUSY && !input) {
            // Another program holds the device.
            action = "CDX_OutputSetCooperativeLevel";
            tip = "CDX_ErrorTipSetCooperativeLevel";
        } else {
            action = input ? "CDX_InputDirectSoundCaptureCreate" : "CDX_OutputDirectSoundCreate";
            tip = "CDX_ErrorTipCaptureCreate";
        }
        break;
    case PcmOpenStep::Format:
        action = input ? "CDX_InputCreateCaptureBuffer" : "CDX_OutputSetFormat";
        tip = input ? "" : "CDX_ErrorTipWaveFormat";
        break;
    case PcmOpenStep::Buffer:
        action = input ? "CDX_InputCreateCaptureBuffer" : "CDX_OutputCreateSoundBuffer";
        break;
    }
    DXerrorCheck(failure.error < 0 ? failure.error : -EIO, action, tip);
}

void TzmDXDSP::CheckDeviceLost()
{
    if (!lost_.exchange(false, std::memory_order_acquire))
        return;
    if (!lostReported_) {
        lostReported_ = true;
        const std::string& name
            = lostInput_ ? inputs_[lostPair_].Info.Name : outputs_[lostPair_].Info.Name;
        InitError(static_cast<std::uint32_t>(-lostError_),
            lostInput_ ? "CDX_InputStart" : "CDX_OutputStart",
            name + ": " + backend_->ErrorText(lostError_), "", false);
    }
    SetzmDXDSPOn(false);
}

void TzmDXDSP::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXDSPCustom::MessageReceive(sender, msg);
    if (msg.Name == "M_Timer2")
        CheckDeviceLost();
}

// ---- Start and stop (GUI thread) ----

void TzmDXDSP::ClearDevices()
{
    for (OutputPair& p : outputs_)
        p.DeviceNo = kDXDeviceAutomatic;
    for (InputPair& p : inputs_) {
        p.DeviceNo = kDXDeviceAutomatic;
        p.FramesTaken = 0;
        p.LastPosition = -1;
        p.StallCount = 0;
    }
}

void TzmDXDSP::NilDevices()
{
    for (OutputPair& p : outputs_)
        p.Pcm.reset();
    for (InputPair& p : inputs_)
        p.Pcm.reset();
    for (auto& b : captureBuffers_)
        std::vector<std::int16_t>().swap(b);
    for (auto& b : playBuffers_)
        std::vector<std::int16_t>().swap(b);
    std::vector<std::int16_t>().swap(silence_);
    pacing_ = nullptr;
    ringFrames_ = 0;
}

void TzmDXDSP::ResolveAutomaticNumbers()
{
    // "default" (entry 0) is where the user wants sound on Linux; the other entries are plugins
    // and cards the user picks on purpose, so only the first pair resolves to a device.
    for (int i = 0; i < countOutput_; ++i)
        if (outputs_[i].DeviceNo == kDXDeviceAutomatic)
            outputs_[i].DeviceNo = i == 0 ? 0 : kDXDeviceNone;
    for (int i = 0; i < countInput_; ++i)
        if (inputs_[i].DeviceNo == kDXDeviceAutomatic)
            inputs_[i].DeviceNo = i == 0 ? 0 : kDXDeviceNone;
}

bool TzmDXDSP::InitInputDevice(int pair, const PcmRequest& request)
{
    InputPair& p = inputs_[pair];
    zmDXGetInputDeviceInfo(p.DeviceNo, p.Info);
    if (p.Info.Index < 0)
        return DXerrorCheck(
            -ENODEV, "CDX_InputDirectSoundCaptureCreate", "CDX_ErrorTipCaptureCreate");
    PcmOpenFailure failure;
    p.Pcm = backend_->Open(p.Info.Name, PcmDirection::Capture, request, failure);
    if (!p.Pcm)
        ReportOpenFailure(true, failure);
    p.FramesTaken = 0;
    p.LastPosition = -1;
    p.StallCount = 0;
    return p.Pcm != nullptr;
}

bool TzmDXDSP::InitOutputDevice(int pair, const PcmRequest& request)
{
    OutputPair& p = outputs_[pair];
    zmDXGetOutputDeviceInfo(p.DeviceNo, p.Info);
    if (p.Info.Index < 0)
        return DXerrorCheck(-ENODEV, "CDX_OutputDirectSoundCreate", "CDX_ErrorTipCaptureCreate");
    PcmOpenFailure failure;
    p.Pcm = backend_->Open(p.Info.Name, PcmDirection::Playback, request, failure);
    if (!p.Pcm)
        ReportOpenFailure(false, failure);
    return p.Pcm != nullptr;
}

bool TzmDXDSP::InitNativeBuffers16()
{
    std::int64_t largestRing = 0;
    for (const OutputPair& p : outputs_)
        if (p.Pcm)
            largestRing = std::max(largestRing, p.Pcm->RingFrames());
    for (const InputPair& p : inputs_)
        if (p.Pcm)
            largestRing = std::max(largestRing, p.Pcm->RingFrames());
    const auto samples = static_cast<std::size_t>(largestRing * 2);
    try {
        const int pairs = std::max(countInput_, countOutput_);
        for (int i = 0; i < pairs; ++i) {
            captureBuffers_[i].assign(samples, 0);
            playBuffers_[i].assign(samples, 0);
        }
        silence_.assign(samples, 0);
    } catch (const std::bad_alloc&) {
        CurrentDialogs().ShowError(
            LangText("CDX_OutOfMemory"), LangText("CDX_ErrorCaption"), EngineLanguageIndex());
        return false;
    }
    return true;
}

bool TzmDXDSP::DXInitIt()
{
    ResolveAutomaticNumbers();
    pacing_ = nullptr;
    int pacingPair = -1;
    bool pacingIsInput = false;
    for (int i = 0; i < countOutput_ && pacingPair < 0; ++i)
        if (outputs_[i].DeviceNo >= 0)
            pacingPair = i;
    for (int i = 0; i < countInput_ && pacingPair < 0; ++i)
        if (inputs_[i].DeviceNo >= 0) {
            pacingPair = i;
            pacingIsInput = true;
        }
    if (pacingPair < 0)
        return false;

    PcmRequest request;
    request.rate = sampleRate_;
    request.ringFrames = deviceSampleCount_;
    request.periodFrames = std::max<std::int64_t>(
        deviceSampleCount_ / (2 * static_cast<std::int64_t>(interrupts_)), kMinSampleCount);
    bool ok = true;
    for (int i = 0; ok && i < countInput_; ++i)
        if (inputs_[i].DeviceNo >= 0)
            ok = InitInputDevice(i, request);
    for (int i = 0; ok && i < countOutput_; ++i)
        if (outputs_[i].DeviceNo >= 0)
            ok = InitOutputDevice(i, request);
    ok = ok && InitNativeBuffers16();
    if (!ok) {
        NilDevices();
        return false;
    }
    pacingIsInput_ = pacingIsInput;
    pacingIndex_ = pacingPair;
    pacing_ = pacingIsInput ? inputs_[pacingPair].Pcm.get() : outputs_[pacingPair].Pcm.get();
    ringFrames_ = pacing_->RingFrames();
    outputChannels_ = 0;
    for (int i = 0; i < countOutput_; ++i)
        if (outputs_[i].Pcm)
            outputChannels_ = 2 * (i + 1);
    return true;
}

bool TzmDXDSP::zmDXStartRecording()
{
    for (int i = 0; i < countInput_; ++i)
        if (inputs_[i].Pcm && !DXerrorCheck(inputs_[i].Pcm->Start(), "CDX_InputStart", ""))
            return false;
    return true;
}

bool TzmDXDSP::zmDXStartPlayback()
{
    // A full ring of silence ahead of the hardware: the first poll finds the free part the
    // hardware played since, as the cursors of a freshly started ring would show.
    for (int i = 0; i < countOutput_; ++i) {
        PcmStream* pcm = outputs_[i].Pcm.get();
        if (!pcm)
            continue;
        if (!DXerrorCheck(FillWithSilence(*pcm), "CDX_OutputClearSoundBuffer", "")
            || !DXerrorCheck(pcm->Start(), "CDX_OutputStart", ""))
            return false;
    }
    return true;
}

void TzmDXDSP::zmDXStopRecording()
{
    for (int i = 0; i < kDXMaxPairs; ++i)
        if (inputs_[i].Pcm) {
            const int result = inputs_[i].Pcm->Drop();
            if (!lostReported_)
                DXerrorCheck(result, "CDX_InputStop", "");
        }
}

void TzmDXDSP::zmDXStopPlayback()
{
    for (int i = 0; i < kDXMaxPairs; ++i)
        if (outputs_[i].Pcm) {
            const int result = outputs_[i].Pcm->Drop();
            if (!lostReported_)
                DXerrorCheck(result, "CDX_OutputStop", "");
        }
}

bool TzmDXDSP::DXStartTimerProcess()
{
    outputResync_ = false;
    inputResync_ = false;
    blockIndex_ = 0;
    pollPeriodMs_ = DXPollPeriodMs(ringFrames_, interrupts_, pacing_->Rate());
    stopPoll_.store(false);
    lost_.store(false);
    if (manualPolling_)
        return true;
    try {
        pollThread_ = std::thread([this] { PollLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void TzmDXDSP::DXStopTimerProcess()
{
    stopPoll_.store(true);
    if (pollThread_.joinable())
        pollThread_.join();
}

bool TzmDXDSP::DXEngineStart()
{
    if (GetzmDXDSPOn())
        return true;
    PropagateFormat();
    lostReported_ = false;
    if (!DXInitIt())
        return false;
    ResetLoadMeasurement();
    if (zmDXStartRecording() && zmDXStartPlayback() && DXStartTimerProcess())
        return true;
    DXStopTimerProcess();
    lostReported_ = true; // the failure is reported already
    zmDXStopRecording();
    zmDXStopPlayback();
    NilDevices();
    ResetLoadMeasurement();
    return false;
}

void TzmDXDSP::DXEngineStop()
{
    if (!GetzmDXDSPOn())
        return;
    DXStopTimerProcess();
    zmDXStopRecording();
    zmDXStopPlayback();
    NilDevices();
    ResetLoadMeasurement();
}

// ---- The poll (poll thread) ----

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
