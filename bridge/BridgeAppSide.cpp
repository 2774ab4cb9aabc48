#include "bridge/BridgeAppSide.h"

#include "bridge/BridgeNames.h"
#include "platform/ipc/LivenessLock.h"

#include <algorithm>

namespace nd {

namespace {

    // The serving thread waits in slices this long, so it can stop and can notice a dead
    // plug-in soon.
    constexpr std::chrono::milliseconds kWaitSlice { 100 };
    // Messages for the host waiting for a block to travel with.
    constexpr std::size_t kMidiToHostQueue = 256;

    BridgeLimits Sane(BridgeLimits limits) noexcept
    {
        limits.maxFrames = std::max(limits.maxFrames, 1);
        limits.maxInputs = std::max(limits.maxInputs, 0);
        limits.maxOutputs = std::max(limits.maxOutputs, 0);
        return limits;
    }

    std::size_t Index(int value) noexcept { return static_cast<std::size_t>(value); }

} // namespace

BridgeAppSide::BridgeAppSide(std::string_view baseName, BridgeLimits limits, uid_t owner)
    : baseName_(baseName)
    , limits_(Sane(limits))
    , owner_(owner)
    , samples_(Index(limits_.maxInputs + limits_.maxOutputs) * Index(limits_.maxFrames))
    , inputChannels_(Index(limits_.maxInputs))
    , outputChannels_(Index(limits_.maxOutputs))
    , midiToHost_(kMidiToHostQueue)
{
}

BridgeAppSide::~BridgeAppSide()
{
    Release();
    announceEvent_.Close();
    if (madeAnnounceEvent_)
        NamedEvent::Unlink(BridgeAnnounceEventName(baseName_));
}

std::size_t BridgeAppSide::MapLimit() const noexcept
{
    return BridgeBlockBytes(
        Index(limits_.maxInputs + limits_.maxOutputs), Index(limits_.maxFrames));
}

int BridgeAppSide::Claim()
{
    for (int n = 0; instance_ < 0 && n <= kBridgeLastServedInstance; ++n)
        TryClaim(n);
    return instance_;
}

// Only a live plug-in's block of our own user, complete with its events, is claimed; the claim
// itself is one compare-and-swap, so two main programs never both take the same instance.
bool BridgeAppSide::TryClaim(int instance)
{
    SharedMemoryBlock shared
        = SharedMemoryBlock::Open(BridgeBlockName(baseName_, instance), MapLimit(), owner_);
    if (!shared.IsOpen() || shared.MappedSize() < bridge_layout::kChannelData
        || !LivenessHeldElsewhere(shared.Fd()))
        return false;
    // The plug-in writes its marker once its events exist.
    const PlugStatus status = ReadPlugStatus(shared.Data());
    if (status.PlugMarker != 1 || status.Instance != instance)
        return false;
    NamedEvent command = NamedEvent::Open(BridgeCommandEventName(baseName_, instance));
    NamedEvent answer = NamedEvent::Open(BridgeAnswerEventName(baseName_, instance));
    if (!command.IsOpen() || !answer.IsOpen())
        return false;
    // A claimer holds a lock on the Connected byte for as long as it lives. Holding it, this
    // program is the only live claimer: a set flag can only be left by one that died (crashed
    // or killed mid-show), and the instance is taken over instead of staying silent for good.
    if (!TryHoldByteLock(shared.Fd(), bridge_layout::kConnected))
        return false;
    BridgeConnectedFlag(shared.Data()).store(1, std::memory_order_release);
    shared_ = std::move(shared);
    commandEvent_ = std::move(command);
    answerEvent_ = std::move(answer);
    instance_ = instance;
    due_ = Due::Nothing;
    return true;
}

bool BridgeAppSide::WaitAnnounce(std::chrono::milliseconds timeout)
{
    if (!announceEvent_.IsOpen()) {
        const std::string name = BridgeAnnounceEventName(baseName_);
        announceEvent_ = NamedEvent::Create(name);
        madeAnnounceEvent_ = announceEvent_.IsOpen();
        if (!madeAnnounceEvent_)
            announceEvent_ = NamedEvent::Open(name);
    }
    for (auto left = std::max(timeout, std::chrono::milliseconds::zero());;) {
        const auto slice = std::min(left, kWaitSlice);
        if (announceEvent_.Wait(slice))
            return true;
        left -= slice;
        if (TakeWake() || left <= std::chrono::milliseconds::zero())
            return false;
    }
}

BridgeAppEvent BridgeAppSide::WaitCommand(std::chrono::milliseconds timeout) noexcept
{
    if (instance_ < 0)
        return BridgeAppEvent::NotClaimed;
    // A command left unanswered is answered now, so the plug-in is never left waiting.
    Answer();
    for (auto left = std::max(timeout, std::chrono::milliseconds::zero());;) {
        const auto slice = std::min(left, kWaitSlice);
        if (commandEvent_.Wait(slice))
            return Carry();
        if (!LivenessHeldElsewhere(shared_.Fd())) {
            Drop();
            return BridgeAppEvent::PlugGone;
        }
        if (TakeWake())
            return BridgeAppEvent::Woken;
        left -= slice;
        if (left <= std::chrono::milliseconds::zero())
            return BridgeAppEvent::TimedOut;
    }
}

BridgeAppEvent BridgeAppSide::Carry() noexcept
{
    const PlugStatus status = ReadPlugStatus(shared_.Data());
    switch (static_cast<BridgeCommandCode>(status.Command)) {
    case BridgeCommandCode::Process:
        return TakeBlock(status);
    case BridgeCommandCode::Midi:
        if (!IsValidMidiShortEvent(status.MidiData)) {
            answerEvent_.Signal();
            return BridgeAppEvent::Rejected;
        }
        midiData_ = status.MidiData;
        due_ = Due::Midi;
        return BridgeAppEvent::Midi;
    case BridgeCommandCode::Suspend:
        return BridgeAppEvent::Suspended;
    case BridgeCommandCode::Close:
        Drop();
        return BridgeAppEvent::Closed;
    default:
        return BridgeAppEvent::Ignored;
    }
}

BridgeAppEvent BridgeAppSide::TakeBlock(const PlugStatus& status) noexcept
{
    auto block = CheckProcessBlock(status, shared_.MappedSize(), limits_);
    // The plug-in grows its block in place; a larger one is mapped again from its real size.
    if (!block && shared_.MappedSize() < MapLimit() && shared_.RealSize() > shared_.MappedSize()
        && shared_.Remap(MapLimit()))
        block = CheckProcessBlock(status, shared_.MappedSize(), limits_);
    std::byte* data = shared_.Data();
    if (!block) {
        const int silent = SilenceableOutputs(status, shared_.MappedSize());
        const auto frames = Index(std::max(status.SampleFrames, 0));
        for (int j = 0; j < silent; ++j)
            std::memset(data + BridgeChannelOffset(Index(status.NumInputs + j), frames), 0,
                frames * sizeof(float));
        SendQueuedMidi();
        answerEvent_.Signal();
        return BridgeAppEvent::Rejected;
    }

    const auto frames = Index(block->sampleFrames);
    const auto stride = Index(limits_.maxFrames);
    for (int c = 0; c < block->numInputs; ++c) {
        float* copy = samples_.data() + Index(c) * stride;
        std::memcpy(copy, data + BridgeChannelOffset(Index(c), frames), frames * sizeof(float));
        inputChannels_[Index(c)] = copy;
    }
    for (int j = 0; j < block->numOutputs; ++j) {
        float* copy = samples_.data() + Index(limits_.maxInputs + j) * stride;
        std::fill_n(copy, frames, 0.0f);
        outputChannels_[Index(j)] = copy;
    }
    block_ = *block;
    due_ = Due::Process;
    return BridgeAppEvent::Process;
}

const float* BridgeAppSide::InputChannel(int channel) const noexcept
{
    return due_ == Due::Process && channel >= 0 && channel < block_.numInputs
        ? inputChannels_[Index(channel)]
        : nullptr;
}

float* BridgeAppSide::OutputChannel(int channel) noexcept
{
    return due_ == Due::Process && channel >= 0 && channel < block_.numOutputs
        ? outputChannels_[Index(channel)]
        : nullptr;
}

void BridgeAppSide::Answer() noexcept
{
    if (due_ == Due::Nothing || instance_ < 0)
        return;
    if (due_ == Due::Process) {
        const auto frames = Index(block_.sampleFrames);
        for (int j = 0; j < block_.numOutputs; ++j)
            std::memcpy(shared_.Data() + BridgeChannelOffset(Index(block_.numInputs + j), frames),
                outputChannels_[Index(j)], frames * sizeof(float));
        SendQueuedMidi();
    }
    due_ = Due::Nothing;
    answerEvent_.Signal();
}

BridgeAppEvent BridgeAppSide::Serve(
    std::chrono::milliseconds timeout, BridgeAppHandler& handler) noexcept
{
    const BridgeAppEvent event = WaitCommand(timeout);
    if (event == BridgeAppEvent::Process)
        handler.BridgeProcess(block_,
            std::span<const float* const>(inputChannels_.data(), Index(block_.numInputs)),
            std::span<float* const>(outputChannels_.data(), Index(block_.numOutputs)));
    else if (event == BridgeAppEvent::Midi)
        handler.BridgeMidi(midiData_);
    Answer();
    return event;
}

// The message goes in before the flag that tells the plug-in about it.
void BridgeAppSide::SendQueuedMidi() noexcept
{
    std::byte* data = shared_.Data();
    auto pending = BridgeMidiToHostPendingFlag(data);
    std::uint32_t message = 0;
    if (pending.load(std::memory_order_acquire) != 0 || !midiToHost_.TryPop(message))
        return;
    bridge_layout::Put(data + bridge_layout::kMidiToHost, message);
    pending.store(1, std::memory_order_release);
}

void BridgeAppSide::Drop() noexcept
{
    commandEvent_.Close();
    answerEvent_.Close();
    shared_.Close();
    instance_ = -1;
    due_ = Due::Nothing;
}

void BridgeAppSide::Release() noexcept
{
    if (instance_ < 0)
        return;
    Answer();
    BridgeConnectedFlag(shared_.Data()).store(0, std::memory_order_release);
    Drop();
}

} // namespace nd
