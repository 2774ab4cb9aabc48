// TzmDXDSP: the sound-card device on PCM streams (ALSA in the program). Up to 8 stereo output and
// 8 stereo capture PCMs run at one rate in 16-bit stereo; graph channel c lies on pair c div 2.
// A poll thread wakes at absolute times, asks the pacing PCM how many frames it can take, runs
// as many whole blocks as fit, and moves captured frames in and computed frames out.
// Thread: the poll on its own thread ("nd-audio"), lock-free and without allocation (it lives in
// TzmDXDSPPoll.cpp); properties, start, stop, device lists and error reports on the GUI thread.
#pragma once

#include "devices/TDXDSPDevices.h"
#include "engine/TDXErrorProc.h"
#include "engine/TzmDXDSPCustom.h"
#include "platform/alsa/PcmBackend.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nd {

// A ring larger than this (about 22 s at 48 kHz) only wastes memory; ALSA's rings are smaller.
inline constexpr TDXSampleCount kDXMaxDeviceSampleCount = 1 << 20;
inline constexpr int kDXMaxInterrupts = 1000;
// Polls without a moving capture position before the capture PCM is restarted.
inline constexpr int kDXStallPolls = 100;

struct TDXDeviceInfo {
    int Index = -1; // -1: no such entry
    std::string Name; // the PCM name
    std::string Description;
};

class TzmDXDSP : public TzmDXDSPCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXDSP(Component* owner);
    ~TzmDXDSP() override;

    bool GetzmDXDSPOn() const override { return dspOn_.load(std::memory_order_relaxed); }
    void SetzmDXDSPOn(bool on) override;
    // While running, the rate output pair 0 accepted; otherwise the configured one.
    TDXSampleRate GetzmDXSampleRate() const override;
    void SetzmDXSampleRate(TDXSampleRate rate) override;
    TDXSampleCount GetzmDXSampleCountDSP() const override { return blockSize_; }
    void SetzmDXSampleCountDSP(TDXSampleCount count) override;
    void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) override;

    TDXDSPDevices& zmDXDeviceInputs() { return inputDevices_; }
    TDXDSPDevices& zmDXDeviceOutputs() { return outputDevices_; }
    int GetInputDeviceNo(int pair) const;
    void SetInputDeviceNo(int pair, int deviceNo);
    int GetOutputDeviceNo(int pair) const;
    void SetOutputDeviceNo(int pair, int deviceNo);
    int zmDXDeviceCountInput() const { return countInput_; }
    int zmDXDeviceCountOutput() const { return countOutput_; }
    void SetzmDXDeviceCountInput(int count) { SetzmDXDeviceCount(0, count); }
    void SetzmDXDeviceCountOutput(int count) { SetzmDXDeviceCount(1, count); }
    // index 0: inputs, 1: outputs; limited to 1 .. 8.
    void SetzmDXDeviceCount(int index, int count);
    // zmDXDeviceSampleCount in milliseconds (integer).
    std::int64_t zmDXDeviceLatency() const;
    TDXSampleCount zmDXDeviceSampleCount() const { return deviceSampleCount_; }
    void SetzmDXDeviceSampleCount(TDXSampleCount frames);
    int zmDXDeviceInterrupts() const { return interrupts_; }
    void SetzmDXDeviceInterrupts(int interrupts);

    TDXErrorProc OnzmDXInitError;
    std::function<void()> OnzmDXChangeDevice;
    virtual void DoChangeDevice();
    // Reports a failed step: through OnzmDXInitError, else in the program's error box. Action
    // and tip are language keys; errorText is one too when translateErrorText.
    virtual void InitError(std::uint32_t code, const std::string& actionKey,
        const std::string& errorText, const std::string& tipKey, bool translateErrorText);

    // True when channel div 2 is a pair in use with a device chosen.
    bool HasOutputChannel(int channel) const;
    // Fills info from entry no of the device list; Index stays -1 beyond its end.
    void zmDXGetOutputDeviceInfo(int no, TDXDeviceInfo& info);
    void zmDXGetInputDeviceInfo(int no, TDXDeviceInfo& info);
    // The device lists: "default" first.
    std::vector<PcmDeviceEntry> OutputDevices()
    {
        return backend_->ListDevices(PcmDirection::Playback);
    }
    std::vector<PcmDeviceEntry> InputDevices()
    {
        return backend_->ListDevices(PcmDirection::Capture);
    }

    // The PCM interface: ALSA unless set otherwise (only while stopped; never null).
    PcmBackend& Backend() const { return *backend_; }
    void SetBackend(PcmBackend* backend);
    // Without the poll thread a caller runs each poll with PollOnce (tests drive it by hand).
    void SetManualPolling(bool manual) { manualPolling_ = manual; }
    // One poll; on the poll thread, or on the caller's thread with manual polling.
    void PollOnce() noexcept;
    // Milliseconds between polls of the running device.
    std::int64_t PollPeriodMs() const { return pollPeriodMs_; }
    // The frames of one ring of the pacing PCM, as it accepted them (0 when stopped).
    std::int64_t RingFrames() const { return ringFrames_; }

    // When a PCM vanished: reports it once and stops the device. Runs on every "M_Timer2" and
    // is posted to the GUI thread by the poll thread when it gives up.
    void CheckDeviceLost();
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    bool DXEngineStart();
    void DXEngineStop();
    // Pairs set to automatic take their device: the first pair "default", the others none.
    void ResolveAutomaticNumbers();

private:
    struct OutputPair {
        TDXDeviceNo DeviceNo = kDXDeviceAutomatic;
        std::unique_ptr<PcmStream> Pcm;
        TDXDeviceInfo Info;
    };
    struct InputPair {
        TDXDeviceNo DeviceNo = kDXDeviceAutomatic;
        std::unique_ptr<PcmStream> Pcm;
        TDXDeviceInfo Info;
        std::int64_t FramesTaken = 0; // poll thread
        std::int64_t LastPosition = -1; // frames taken + available at the last poll
        int StallCount = 0;
        bool Captured = false; // this poll's chunk was read
    };

    bool DXInitIt();
    bool InitInputDevice(int pair, const PcmRequest& request);
    bool InitOutputDevice(int pair, const PcmRequest& request);
    bool InitNativeBuffers16();
    void ClearDevices();
    void NilDevices();
    bool zmDXStartRecording();
    bool zmDXStartPlayback();
    void zmDXStopRecording();
    void zmDXStopPlayback();
    bool DXStartTimerProcess();
    void DXStopTimerProcess();
    bool DXerrorCheck(int result, const std::string& actionKey, const std::string& tipKey);
    void ReportOpenFailure(bool input, const PcmOpenFailure& failure);
    template <class T> void Reconfigure(T& field, T value, bool propagate, bool changeDevice);

    // Poll thread.
    void PollLoop() noexcept;
    void CaptureChunk(std::int64_t chunk) noexcept;
    void ComputeChunk(std::int64_t blocks) noexcept;
    void PlayChunk(std::int64_t chunk) noexcept;
    void FinishResync() noexcept;
    // What the PCM can take now; -EPIPE when that is a whole ring or more.
    static std::int64_t AvailOf(PcmStream& pcm) noexcept;
    // Fills the free part of a playback ring with silence; 0 or a negative errno.
    int FillWithSilence(PcmStream& pcm) noexcept;
    // Recovers from an xrun or a suspend; anything else means the PCM is gone.
    void StreamError(bool input, int pair, std::int64_t error) noexcept;
    void DeviceLost(bool input, int pair, int error) noexcept;

    TDXDSPDevices inputDevices_ { this, true };
    TDXDSPDevices outputDevices_ { this, false };
    TDXSampleRate sampleRate_ = 44100;
    TDXSampleCount blockSize_ = 1024;
    TDXSampleCount deviceSampleCount_ = 8192;
    int interrupts_ = 8;
    int countInput_ = kDXMaxPairs;
    int countOutput_ = kDXMaxPairs;
    std::atomic<bool> dspOn_ { false };
    PcmBackend* backend_;
    bool manualPolling_ = false;
    bool lostReported_ = false;

    std::array<OutputPair, kDXMaxPairs> outputs_;
    std::array<InputPair, kDXMaxPairs> inputs_;
    // Interleaved 16-bit stereo frames of one ring per pair: captured, and to be played.
    std::array<std::vector<std::int16_t>, kDXMaxPairs> captureBuffers_;
    std::array<std::vector<std::int16_t>, kDXMaxPairs> playBuffers_;
    std::vector<std::int16_t> silence_;

    // Fixed while running.
    PcmStream* pacing_ = nullptr;
    bool pacingIsInput_ = false;
    int pacingIndex_ = 0;
    std::int64_t ringFrames_ = 0;
    std::int64_t pollPeriodMs_ = 0;
    int outputChannels_ = 0; // 2 x (highest output pair with a PCM + 1)

    // Poll thread.
    int blockIndex_ = 0;
    bool outputResync_ = false;
    bool inputResync_ = false;
    std::int64_t pacingLeftover_ = 0;

    std::thread pollThread_;
    std::atomic<bool> stopPoll_ { false };
    // A PCM vanished: what and why, written before lost_ is set.
    std::atomic<bool> lost_ { false };
    int lostError_ = 0;
    bool lostInput_ = false;
    int lostPair_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace nd
