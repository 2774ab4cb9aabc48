#include "bridge/device/TzmDXVSTBridge.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/GuiDispatcher.h"
#include "engine/SynchronisedCall.h"
#include "engine/ThreadName.h"

#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <sched.h>

namespace nd {
namespace {

    constexpr auto kCommandWait = std::chrono::milliseconds(500);
    constexpr int kLowestRate = 8000;
    constexpr int kHighestRate = 384000;
    constexpr float kFullScale = 32767.0f;

    // A host's float becomes a sample on the graph's 16-bit scale: beyond full scale it stays
    // beyond (the graph clips where it must), but never past what an integer holds, and a NaN
    // is silence.
    std::int32_t SampleFromFloat(float v) noexcept
    {
        const double scaled = static_cast<double>(v) * kFullScale;
        if (!(scaled == scaled))
            return 0;
        constexpr double kLimit = 2147483647.0;
        return static_cast<std::int32_t>(std::lround(std::clamp(scaled, -kLimit, kLimit)));
    }

    // Real-time scheduling where the system grants it; a plain thread otherwise.
    void AskForRealTime() noexcept
    {
        sched_param param {};
        param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), 10);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    }

} // namespace

const ClassInfo& TzmDXVSTBridge::StaticClassInfo()
{
    using D = TzmDXVSTBridge;
    static const ClassInfo info
        = ClassInfoBuilder<D>("TzmDXVSTBridge", &TzmDXDSPCustom::StaticClassInfo())
              .Integer("zmDXPlugInstance", &D::zmDXPlugInstance, nullptr)
              .Boolean("zmDXVSTRun", &D::zmDXVSTRun, &D::SetzmDXVSTRun)
              .Integer("zmDXCountInputChannels", &D::zmDXCountInputChannels, nullptr)
              .Integer("zmDXCountOutputChannels", &D::zmDXCountOutputChannels, nullptr)
              .String("zmDXUniqIdentifyString", &D::zmDXUniqIdentifyString,
                  &D::SetzmDXUniqIdentifyString)
              .Build();
    return info;
}

TzmDXVSTBridge::TzmDXVSTBridge(Component* owner)
    : TzmDXDSPCustom(owner)
{
}

TzmDXVSTBridge::~TzmDXVSTBridge() { StopVSTThread(); }

void TzmDXVSTBridge::SetzmDXUniqIdentifyString(const std::string& name)
{
    ChangeValue(baseName_, name);
}

void TzmDXVSTBridge::SetzmDXVSTRun(bool run)
{
    if (run == run_)
        return;
    ChangeValue(run_, run);
    if (IsLoading())
        return;
    if (run)
        StartVSTThread();
    else
        StopVSTThread();
}

void TzmDXVSTBridge::Loaded()
{
    TzmDXDSPCustom::Loaded();
    if (run_)
        StartVSTThread();
}

TDXSampleRate TzmDXVSTBridge::GetzmDXSampleRate() const
{
    return sampleRate_.load(std::memory_order_relaxed);
}

void TzmDXVSTBridge::SetzmDXSampleRate(TDXSampleRate rate)
{
    sampleRate_.store(rate, std::memory_order_relaxed);
    ReformatGraph();
}

TDXSampleCount TzmDXVSTBridge::GetzmDXSampleCountDSP() const
{
    return blockSize_.load(std::memory_order_relaxed);
}

void TzmDXVSTBridge::SetzmDXSampleCountDSP(TDXSampleCount count)
{
    blockSize_.store(std::min(count, kMaxBlockSamples), std::memory_order_relaxed);
    ReformatGraph();
}

void TzmDXVSTBridge::ReformatGraph()
{
    // Running nodes keep their buffers: a larger block reaches them only while they stand. The
    // command thread waits meanwhile (this runs on the GUI thread in a synchronised call, or
    // while no plug-in drives the device).
    const bool on = GetzmDXDSPOn();
    if (on)
        PropagateRunning(false);
    PropagateFormat();
    if (on)
        PropagateRunning(true);
}

void TzmDXVSTBridge::zmDXSendMidiDataToHost(std::uint32_t data)
{
    if (GetzmDXDSPOn())
        midiToHost_.TryPush(data);
}

// ---- the command thread's life (GUI thread) ----

void TzmDXVSTBridge::StartVSTThread()
{
    GuiDispatcher* gui = MainGuiDispatcher();
    if (thread_.joinable() || !linkFactory_ || !gui)
        return;
    link_ = linkFactory_();
    if (!link_)
        return;
    guiCall_ = std::make_unique<SynchronisedCall>(*gui);
    stop_.store(false);
    thread_ = std::thread([this] { CommandLoop(); });
}

void TzmDXVSTBridge::StopVSTThread()
{
    if (!thread_.joinable())
        return;
    stop_.store(true);
    // A step the thread waits for on this (GUI) thread would never run now.
    guiCall_->Cancel();
    link_->Wake();
    thread_.join();
    MakeDSPON(false);
    link_->Release(); // another program may claim the instance now
    link_.reset();
    guiCall_.reset();
    instance_.store(-1, std::memory_order_relaxed);
}

bool TzmDXVSTBridge::OnGuiThread(std::function<void()> step)
{
    return guiCall_->Run(std::move(step));
}

void TzmDXVSTBridge::MakeDSPON(bool on)
{
    if (on == dspOn_.load())
        return;
    dspOn_.store(on);
    if (on && zmDXOnPlugActivate)
        zmDXOnPlugActivate(this);
    RunningStateReached(on);
    if (!on && zmDXOnPlugDeactivate)
        zmDXOnPlugDeactivate(this);
}

// ---- the command thread ----

void TzmDXVSTBridge::Search()
{
    instance_.store(link_->Claim(baseName_), std::memory_order_relaxed);
    OnGuiThread([this] {
        if (zmDXOnFindPlugInstance)
            zmDXOnFindPlugInstance(this);
    });
}

void TzmDXVSTBridge::CommandLoop() noexcept
{
    SetCurrentThreadName("nd-audio");
    AskForRealTime();
    Search();
    while (!stop_.load()) {
        const std::optional<BridgeCommandRecord> record = link_->WaitCommand(kCommandWait);
        if (stop_.load())
            break;
        if (!record) {
            if (instance_.load(std::memory_order_relaxed) < 0)
                Search(); // woken by a plug-in's announcement, or still waiting for one
            continue;
        }
        switch (record->command) {
        case BridgeCommand::Process:
            CommandData(*record);
            break;
        case BridgeCommand::Suspend:
            OnGuiThread([this] { MakeDSPON(false); });
            link_->CloseView();
            break;
        case BridgeCommand::Close:
            OnGuiThread([this] { MakeDSPON(false); });
            link_->CloseView();
            Search();
            break;
        case BridgeCommand::Midi:
            if (zmDXOnMidi)
                zmDXOnMidi(this, record->midiData);
            link_->Answer();
            break;
        }
    }
}

void TzmDXVSTBridge::CommandData(const BridgeCommandRecord& record) noexcept
{
    // The graph's blocks must hold every frame the plug-in sends; they only grow.
    const int needed = std::max(record.blockSize, record.frames);
    if (needed > blockSize_.load(std::memory_order_relaxed))
        OnGuiThread([this, needed] { SetzmDXSampleCountDSP(needed); });
    if (GetzmDXDSPOn()) {
        CycleStart();
        Process(record);
        link_->Answer();
        CycleEnd();
        return;
    }
    // The first block switches the device on and goes back unchanged.
    link_->Answer();
    const int rate
        = std::clamp(static_cast<int>(std::lround(std::clamp(record.sampleRate, 1.0f, 1e7f))),
            kLowestRate, kHighestRate);
    ResetLoadMeasurement();
    OnGuiThread([this, rate, record] {
        if (rate != GetzmDXSampleRate())
            SetzmDXSampleRate(rate);
        inputs_.store(record.inputs, std::memory_order_relaxed);
        outputs_.store(record.outputs, std::memory_order_relaxed);
        MakeDSPON(true);
    });
}

void TzmDXVSTBridge::Process(const BridgeCommandRecord& record) noexcept
{
    const int frames = std::min(record.frames, blockSize_.load(std::memory_order_relaxed));
    cycleInputs_ = record.inputs;
    // A channel whose node delivers nothing this cycle is silent, not the last block again.
    for (int channel = 0; channel < record.outputs; ++channel)
        if (float* out = link_->OutputChannel(channel))
            std::fill(out, out + frames, 0.0f);
    ComputeBlock(frames, record.outputs, [this](int channel, const std::int32_t* block, int n) {
        float* out = link_->OutputChannel(channel);
        if (!out)
            return;
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<float>(block[i]) / kFullScale;
    });
    for (std::uint32_t message = 0; midiToHost_.TryPop(message);)
        link_->QueueMidiToHost(message);
}

void TzmDXVSTBridge::ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel)
{
    const float* in
        = channel >= 0 && channel < cycleInputs_ && link_ ? link_->InputChannel(channel) : nullptr;
    delivered = in != nullptr;
    if (!in)
        return;
    for (int i = 0; i < count; ++i)
        buffer[i] = SampleFromFloat(in[i]);
}

} // namespace nd
