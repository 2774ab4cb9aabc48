/*
 * GUI-thread half of the PCM sound-card device: it registers the properties, applies setting
 * changes by stopping, changing and restarting, reports errors, and opens, starts and stops the
 * PCMs. SetzmDXDSPOn(true) runs DXEngineStart, which propagates the format, then DXInitIt (resolve
 * automatic numbers, pick the pacing PCM, open inputs then outputs, size the 16-bit buffers),
 * starts capture, prefills and starts playback, and finally starts the poll thread; any failure
 * unwinds the same steps in reverse. DXEngineStop joins the poll thread before dropping and
 * freeing the PCMs. A PCM that vanished is flagged by the poll side through lost_, and
 * CheckDeviceLost, run on "M_Timer2", reports it once and switches the device off.
 */
#include "devices/TzmDXDSP.h"

#include "devices/DXPollArithmetic.h"
#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "platform/alsa/AlsaPcmBackend.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

namespace nd {

namespace {

    // The pair is a template argument so each pair gets its own plain function pointer for the
    // property table.
    template <int I> int InputNo(const TzmDXDSP& d) { return d.GetInputDeviceNo(I); }
    template <int I> void SetInputNo(TzmDXDSP& d, int no) { d.SetInputDeviceNo(I, no); }
    template <int I> int OutputNo(const TzmDXDSP& d) { return d.GetOutputDeviceNo(I); }
    template <int I> void SetOutputNo(TzmDXDSP& d, int no) { d.SetOutputDeviceNo(I, no); }

    // Folds over the pack to register one input and one output property per pair, e.g.
    // "zmDXDeviceInputs.zmDXDevice0"; all inputs come before all outputs.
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
        // Clamping in int before the narrowing cast: anything below kDXDeviceAutomatic becomes
        // automatic, anything above kDXDeviceNoMax becomes kDXDeviceNoMax.
        return static_cast<TDXDeviceNo>(std::clamp<int>(no, kDXDeviceAutomatic, kDXDeviceNoMax));
    }

} // namespace

const ClassInfo& TzmDXDSP::StaticClassInfo()
{
    using D = TzmDXDSP;
    // Built once on first use and shared afterwards; the base info chains to TzmDXDSPCustom's
    // properties.
    static const ClassInfo info = [] {
        ClassInfoBuilder<D> b("TzmDXDSP", &TzmDXDSPCustom::StaticClassInfo());
        AddDeviceNumbers(b, std::make_integer_sequence<int, kDXMaxPairs>());
        // zmDXDeviceLatency gets no setter because it is derived from the device sample count and
        // the rate.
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
    // ClearDevices sets every pair to automatic; NilDevices frees any streams and buffers.
    ClearDevices();
    NilDevices();
}

// Stops the poll thread and closes the PCMs while the members they use still exist.
TzmDXDSP::~TzmDXDSP() { DXEngineStop(); }

// ---- Properties (GUI thread) ----

TDXSampleRate TzmDXDSP::GetzmDXSampleRate() const
{
    // Pair 0's PCM may have accepted a rate other than the one requested; without a PCM on pair 0
    // (input only) the configured rate is returned.
    if (GetzmDXDSPOn() && outputs_[0].Pcm)
        return outputs_[0].Pcm->Rate();
    return sampleRate_;
}

template <class T> void TzmDXDSP::Reconfigure(T& field, T value, bool propagate, bool changeDevice)
{
    // An unchanged value does nothing: no restart and no events.
    if (field == value)
        return;
    // Order: stop, BeforeChange, assign, AfterChange, then optionally PropagateFormat and
    // DoChangeDevice, then restart with the new value; if that start fails the device stays off.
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
    // Rate and block size change the graph's format, so only these two propagate it.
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
    // At least 1, because DXInitIt divides the ring by twice this number.
    Reconfigure(interrupts_, std::clamp(interrupts, 1, kDXMaxInterrupts), false, false);
}

void TzmDXDSP::SetzmDXDeviceCount(int index, int count)
{
    // Index 0 selects the inputs; any other index selects the outputs.
    count = std::clamp(count, 1, kDXMaxPairs);
    Reconfigure(index == 0 ? countInput_ : countOutput_, count, false, false);
}

std::int64_t TzmDXDSP::zmDXDeviceLatency() const
{
    // Computed from the configured ring size and rate, not from the ring the PCM accepted.
    return DXLatencyMs(deviceSampleCount_, sampleRate_);
}

int TzmDXDSP::GetInputDeviceNo(int pair) const
{
    // Pairs out of range read as none instead of indexing past the array.
    return pair >= 0 && pair < kDXMaxPairs ? inputs_[pair].DeviceNo : kDXDeviceNone;
}

int TzmDXDSP::GetOutputDeviceNo(int pair) const
{
    return pair >= 0 && pair < kDXMaxPairs ? outputs_[pair].DeviceNo : kDXDeviceNone;
}

void TzmDXDSP::SetInputDeviceNo(int pair, int deviceNo)
{
    // Pairs out of range are ignored; a real change fires OnzmDXChangeDevice so the menus get
    // rebuilt.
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
    // Division rounds toward zero, so channel -1 would give pair 0; the channel >= 0 test rejects
    // it. Example: channel 5 is pair 2 and needs countOutput_ >= 3. Only the configured number is
    // checked, not whether a PCM opened.
    const int pair = channel / 2;
    return channel >= 0 && pair < countOutput_ && outputs_[pair].DeviceNo >= 0;
}

namespace {

    void FillInfo(const std::vector<PcmDeviceEntry>& entries, int no, TDXDeviceInfo& info)
    {
        // Reset first, so a bad number leaves Index -1 and empty strings, which the Init*Device
        // methods report as no such device.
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
    // The list is fetched fresh on each call, so a number refers to the current order of entries.
    FillInfo(OutputDevices(), no, info);
}

void TzmDXDSP::zmDXGetInputDeviceInfo(int no, TDXDeviceInfo& info)
{
    FillInfo(InputDevices(), no, info);
}

void TzmDXDSP::SetBackend(PcmBackend* backend)
{
    // Stopping first keeps an open stream from outliving the backend that made it; null selects
    // the system ALSA backend.
    if (GetzmDXDSPOn())
        SetzmDXDSPOn(false);
    backend_ = backend ? backend : &SystemAlsaBackend();
}

void TzmDXDSP::SetzmDXDSPOn(bool on)
{
    // While loading, the request is dropped, not remembered.
    if (on == GetzmDXDSPOn() || IsLoading())
        return;
    if (on) {
        // Storing the start result keeps a failed start off, and RunningStateReached gets the
        // state actually reached.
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
    // Backend error texts are already readable, so errorText is translated only on request.
    const std::string action = LangText(actionKey);
    const std::string tip = tipKey.empty() ? std::string() : LangText(tipKey);
    const std::string error = translateErrorText ? LangText(errorText) : errorText;
    // A handler takes over reporting completely; no dialog is shown then.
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
    // Negative results are errnos: -ENODEV is reported with code ENODEV.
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
        // Busy playback is reported as a cooperative-level failure; busy capture takes the general
        // branch.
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
    // A failure without a negative errno is reported as EIO, so the code stays positive.
    const int error = failure.error < 0 ? failure.error : -EIO;
    std::string text = backend_->ErrorText(error);
    if (!failure.detail.empty())
        text += " (" + failure.detail + ")";
    InitError(static_cast<std::uint32_t>(-error), action, text, tip, false);
}

void TzmDXDSP::CheckDeviceLost()
{
    // The exchange clears the flag, so each loss is handled once; acquire makes lostError_,
    // lostInput_ and lostPair_ visible after the poll side wrote them.
    if (!lost_.exchange(false, std::memory_order_acquire))
        return;
    // lostReported_ also silences the stop errors that Drop returns on the vanished PCM;
    // DXEngineStart resets it.
    if (!lostReported_) {
        lostReported_ = true;
        const std::string& name
            = lostInput_ ? inputs_[lostPair_].Info.Name : outputs_[lostPair_].Info.Name;
        InitError(static_cast<std::uint32_t>(-lostError_),
            lostInput_ ? "CDX_InputStart" : "CDX_OutputStart",
            name + ": " + backend_->ErrorText(lostError_), "", false);
    }
    // The device is switched off even when the loss was already reported.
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
    // Input pairs also reset their capture bookkeeping; LastPosition -1 means no earlier poll.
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
    // Swapping with an empty vector releases the capacity, which clear would keep.
    for (auto& b : captureBuffers_)
        std::vector<std::int16_t>().swap(b);
    for (auto& b : playBuffers_)
        std::vector<std::int16_t>().swap(b);
    std::vector<std::int16_t>().swap(silence_);
    // Cleared so RingFrames reads 0 while stopped.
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
    // Index -1 means the number lies beyond the current list and is reported as ENODEV.
    if (p.Info.Index < 0)
        return DXerrorCheck(
            -ENODEV, "CDX_InputDirectSoundCaptureCreate", "CDX_ErrorTipCaptureCreate");
    PcmOpenFailure failure;
    // When the open fails, failure tells which step failed; the bookkeeping is reset either way.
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
    // All pairs share one size, the largest ring any PCM accepted, times 2 for interleaved stereo:
    // a ring of 8192 frames gives 16384 samples.
    std::int64_t largestRing = 0;
    for (const OutputPair& p : outputs_)
        if (p.Pcm)
            largestRing = std::max(largestRing, p.Pcm->RingFrames());
    for (const InputPair& p : inputs_)
        if (p.Pcm)
            largestRing = std::max(largestRing, p.Pcm->RingFrames());
    const auto samples = static_cast<std::size_t>(largestRing * 2);
    try {
        // Pairs up to the larger count get buffers even without a device; those beyond it stay
        // empty.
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
    // The pacing PCM is the first output pair with a device, else the first input pair. With no
    // device at all, false is returned and nothing is reported.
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
    // The ring is split into 2 x interrupts periods, at least kMinSampleCount: 8192 / (2 x 8) =
    // 512 frames.
    request.periodFrames = std::max<std::int64_t>(
        deviceSampleCount_ / (2 * static_cast<std::int64_t>(interrupts_)), kMinSampleCount);
    bool ok = true;
    // The first failed open stops further opens, and NilDevices closes those already opened.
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
    // Taken from the pacing PCM, which may have accepted another ring size than requested.
    ringFrames_ = pacing_->RingFrames();
    outputChannels_ = 0;
    // Counts up to the highest pair with a PCM: PCMs on pairs 0 and 2 give 6 channels, pair 1's
    // gap included.
    for (int i = 0; i < countOutput_; ++i)
        if (outputs_[i].Pcm)
            outputChannels_ = 2 * (i + 1);
    return true;
}

bool TzmDXDSP::zmDXStartRecording()
{
    // The first failing start aborts; DXEngineStart's unwind stops what already started.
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
    // Covers all pairs, not only countInput_, so every open PCM is dropped.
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
    // Poll state is reset before the thread starts, and creating the thread makes these writes
    // visible to it.
    outputResync_ = false;
    inputResync_ = false;
    blockIndex_ = 0;
    // Uses the pacing PCM's accepted ring and actual rate.
    pollPeriodMs_ = DXPollPeriodMs(ringFrames_, interrupts_, pacing_->Rate());
    stopPoll_.store(false);
    lost_.store(false);
    // With manual polling no thread runs; the caller drives PollOnce.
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
    // With no thread running only the flag is set.
    stopPoll_.store(true);
    if (pollThread_.joinable())
        pollThread_.join();
}

bool TzmDXDSP::DXEngineStart()
{
    if (GetzmDXDSPOn())
        return true;
    // The graph gets the configured format before the PCMs open.
    PropagateFormat();
    lostReported_ = false;
    if (!DXInitIt())
        return false;
    ResetLoadMeasurement();
    if (zmDXStartRecording() && zmDXStartPlayback() && DXStartTimerProcess())
        return true;
    DXStopTimerProcess();
    // Unwinding's Drop errors are suppressed so the failure is not reported twice.
    lostReported_ = true; // the failure is reported already
    zmDXStopRecording();
    zmDXStopPlayback();
    NilDevices();
    ResetLoadMeasurement();
    return false;
}

void TzmDXDSP::DXEngineStop()
{
    // SetzmDXDSPOn calls this while dspOn_ is still true and clears the flag afterwards.
    if (!GetzmDXDSPOn())
        return;
    // The poll thread is joined first so it no longer touches the PCMs when they are dropped and
    // freed.
    DXStopTimerProcess();
    zmDXStopRecording();
    zmDXStopPlayback();
    NilDevices();
    ResetLoadMeasurement();
}

} // namespace nd
