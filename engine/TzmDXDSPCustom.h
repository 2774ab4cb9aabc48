// TzmDXDSPCustom: the abstract audio device. Once per block its audio thread flips the cycle
// parity, pulls the sinks and then the output nodes channel by channel, hands each delivered
// block to the concrete device and measures the load; a block is skipped above 95 % load.
// Thread: the cycle (RunCycle and what it calls) on the device's audio thread, lock-free and
// without allocation; properties, messages, binding and start/stop on the GUI thread.
#pragma once

#include "engine/AudioShared.h"
#include "engine/DenormalGuard.h"
#include "engine/DeviceTrouble.h"
#include "engine/PropertyTypes.h"
#include "engine/TzmDXComponentList.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace nd {

class TzmDXOut;
class TzmDXNullCustom;

// Which nodes a cycle pulls, built on the GUI thread whenever the device's members change.
struct DeviceCyclePlan {
    std::vector<TzmDXNullCustom*> sinks;
    std::vector<std::vector<TzmDXOut*>> outputsByChannel; // index: the output's zmDXChannel
};

inline constexpr int kLoadGuardPercent = 95;

class TzmDXDSPCustom : public TzmDXComponentList {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXDSPCustom(Component* owner);
    ~TzmDXDSPCustom() override;

    // The program-wide language index of every engine text lookup.
    int zmDXLanguage() const;
    void SetzmDXLanguage(int index);

    bool zmDXDSPOn() const { return GetzmDXDSPOn(); }
    virtual bool GetzmDXDSPOn() const = 0;
    // Starts or stops the hardware; then PropagateRunning and "M_DSPOn" (RunningStateReached).
    virtual void SetzmDXDSPOn(bool on) = 0;
    TDXSampleRate zmDXSampleRate() const { return GetzmDXSampleRate(); }
    virtual TDXSampleRate GetzmDXSampleRate() const = 0;
    virtual void SetzmDXSampleRate(TDXSampleRate rate) = 0;
    TDXSampleCount zmDXSampleCountDSP() const { return GetzmDXSampleCountDSP(); }
    virtual TDXSampleCount GetzmDXSampleCountDSP() const = 0;
    // The block the device cycles; no device takes more than kMaxBlockSamples (EngineLimits.h).
    virtual void SetzmDXSampleCountDSP(TDXSampleCount count) = 0;
    // Copies count samples of capture channel into buffer (16-bit scale); delivered := false
    // when that channel has no data.
    virtual void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) = 0;

    // Load in percent: the share of the time between two cycle ends spent computing.
    int zmDXCPU() const { return cpu_.load(std::memory_order_relaxed); }
    void SetzmDXCPU(int) { }
    bool zmDXOverload() const { return overload_.load(std::memory_order_relaxed); }
    // Skipped cycles, xruns, device errors and block times since the device was made (any
    // thread may read them).
    const DeviceTrouble& Trouble() const noexcept { return trouble_; }
    // The largest sample magnitude (16-bit scale) among the blocks handed to the device's own
    // channels since it was made: what it played, not what output nodes beyond its channels
    // carried (any thread).
    std::int32_t PlayedPeak() const noexcept { return playedPeak_.load(std::memory_order_relaxed); }
    // Any value written clears the flag.
    void SetzmDXOverload(bool);
    std::string zmDXMessageGetOverload() const { return messageGetOverload_.Str(); }
    void SetzmDXMessageGetOverload(const std::string& name);
    std::string zmDXMessageGetCPU() const { return messageGetCpu_.Str(); }
    void SetzmDXMessageGetCPU(const std::string& name);
    std::string zmDXMessageDSPOn() const { return messageDspOn_.Str(); }
    void SetzmDXMessageDSPOn(const std::string& name);

    // For the concrete devices (GUI thread).
    void PropagateFormat();
    void PropagateRunning(bool on);
    // The steps after the hardware reached a running state: PropagateRunning, then "M_DSPOn".
    void RunningStateReached(bool on);
    // Rebuilds what the cycle pulls; called whenever members or output channels change.
    void MembersChanged();

    // For the concrete devices (audio thread).
    void CycleStart() noexcept;
    void CycleEnd() noexcept;
    // Forgets the measured load, so a restarted device starts from 0 (only while no cycle runs).
    void ResetLoadMeasurement() noexcept;
    void SetOverload() noexcept { overload_.store(true, std::memory_order_relaxed); }
    // Where the device counts its xruns and device errors (skipped cycles and block times are
    // counted here).
    DeviceTrouble& TroubleCounters() noexcept { return trouble_; }
    // True when the load allows computing a block; with setOverload a refusal sets the flag. A
    // refusal counts as a skipped cycle.
    bool LoadAllowsCycle(bool setOverload) noexcept;
    // Steps 1, 3.1 and 3.2 of a cycle: flips the parity, runs the sinks, then pulls the outputs
    // of channels 0 .. channelCount-1 and calls deliver(channel, block, count) for each block.
    template <class Deliver>
    void ComputeBlock(int count, int channelCount, Deliver&& deliver) noexcept;
    // One whole cycle; returns false when the load guard skipped the block.
    template <class Deliver>
    bool RunCycle(int count, int channelCount, bool overloadOnSkip, Deliver&& deliver) noexcept;
    void RunSinks(const DeviceCyclePlan& plan, int count, bool toggle) noexcept;

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Notification(Component* component, Operation operation) override;

protected:
    // Nanoseconds of a monotonic clock; tests replace it to control the measured load.
    virtual std::int64_t PerformanceCounter() const noexcept;

private:
    static const std::int32_t* PullOutput(TzmDXOut& out, int count, bool toggle) noexcept;
    void NotePlayed(const std::int32_t* block, int count) noexcept;

    TDXMsgString messageGetOverload_ = "M_GET_DSPOverLoad";
    TDXMsgString messageGetCpu_ = "M_GET_DSPCpu";
    TDXMsgString messageDspOn_ = "M_DSPOn";

    AudioShared<DeviceCyclePlan> plan_;
    std::atomic<int> cpu_ { 0 };
    std::atomic<bool> overload_ { false };
    std::atomic<std::int32_t> playedPeak_ { 0 }; // written by the audio thread only
    DeviceTrouble trouble_;
    // Audio thread only.
    bool toggle_ = false;
    std::int64_t startCount_ = 0;
    std::int64_t lastEndCount_ = 0;
    double avgProcessing_ = 0.0;
    double avgPeriod_ = 0.0;
    bool timingValid_ = false;
};

template <class Deliver>
void TzmDXDSPCustom::ComputeBlock(int count, int channelCount, Deliver&& deliver) noexcept
{
    const DenormalGuard flushDenormals;
    toggle_ = !toggle_;
    AudioShared<DeviceCyclePlan>::Reader plan(plan_);
    if (!plan)
        return;
    const auto started = std::chrono::steady_clock::now();
    RunSinks(*plan.get(), count, toggle_);
    const int channels
        = std::min<int>(channelCount, static_cast<int>(plan->outputsByChannel.size()));
    for (int channel = 0; channel < channels; ++channel)
        for (TzmDXOut* out : plan->outputsByChannel[static_cast<std::size_t>(channel)])
            if (const std::int32_t* block = PullOutput(*out, count, toggle_)) {
                NotePlayed(block, count);
                deliver(channel, block, count);
            }
    trouble_.BlockTimes().Add(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now() - started)
                                  .count());
}

template <class Deliver>
bool TzmDXDSPCustom::RunCycle(
    int count, int channelCount, bool overloadOnSkip, Deliver&& deliver) noexcept
{
    CycleStart();
    const bool compute = LoadAllowsCycle(overloadOnSkip);
    if (compute)
        ComputeBlock(count, channelCount, deliver);
    CycleEnd();
    return compute;
}

} // namespace nd
