#include "bridge/BridgePlugSide.h"

#include "bridge/BridgeNames.h"
#include "platform/ipc/LivenessLock.h"

#include <algorithm>
#include <unistd.h>

namespace nd {

namespace {

    // A name can change hands while we look at it (a plug-in ending, another taking over a
    // stale block); a few looks settle it, more would only spin.
    constexpr int kLooksPerInstance = 4;

    void Silence(float* const* outputs, int channels, int frames, BridgeOutputMode mode) noexcept
    {
        if (mode != BridgeOutputMode::Replace || !outputs)
            return;
        for (int j = 0; j < channels; ++j)
            if (outputs[j])
                std::fill_n(outputs[j], frames, 0.0f);
    }

    std::size_t BytesFor(int channels, int frames) noexcept
    {
        return BridgeBlockBytes(
            static_cast<std::size_t>(channels), static_cast<std::size_t>(frames));
    }

} // namespace

BridgePlugSide::BridgePlugSide(
    std::string_view baseName, int numInputs, int numOutputs, BridgePlugOptions options)
    : baseName_(baseName)
    , options_(options)
    , capacityFrames_(std::max(options.capacityFrames, 1))
{
    status_.PlugMarker = 1;
    status_.NumInputs = std::max(numInputs, 0);
    status_.NumOutputs = std::max(numOutputs, 0);
    if (!TakeInstance(baseName, options.lastInstance))
        return;
    status_.Instance = instance_;
    WritePlugStatus(block_.Data(), status_);
    // Written after the events exist, so a main program that sees the marker finds them.
    NamedEvent announce = NamedEvent::Open(BridgeAnnounceEventName(baseName_));
    announce.Signal();
}

BridgePlugSide::~BridgePlugSide() { Close(); }

// The block's name is the reservation of its number: it is made first (and locked at once),
// the events follow, so no other plug-in can take the number meanwhile. A block whose maker
// died (nobody holds its lock) is removed and made anew.
bool BridgePlugSide::TakeInstance(std::string_view baseName, int lastInstance)
{
    const std::size_t bytes = BytesFor(status_.NumInputs + status_.NumOutputs, capacityFrames_);
    for (int n = 0; n <= lastInstance; ++n) {
        const std::string name = BridgeBlockName(baseName, n);
        for (int look = 0; look < kLooksPerInstance; ++look) {
            SharedMemoryBlock::Failure why = SharedMemoryBlock::Failure::None;
            SharedMemoryBlock block = SharedMemoryBlock::Create(name, bytes, &why);
            if (block.IsOpen()) {
                const std::string command = BridgeCommandEventName(baseName, n);
                const std::string answer = BridgeAnswerEventName(baseName, n);
                // Events left by a dead instance of this number.
                NamedEvent::Unlink(command);
                NamedEvent::Unlink(answer);
                commandEvent_ = NamedEvent::Create(command);
                answerEvent_ = NamedEvent::Create(answer);
                if (commandEvent_.IsOpen() && answerEvent_.IsOpen()) {
                    block_ = std::move(block);
                    instance_ = n;
                    blockName_ = name;
                    commandName_ = command;
                    answerName_ = answer;
                    return true;
                }
                // Names held by someone we cannot remove: this number is unusable.
                commandEvent_.Close();
                answerEvent_.Close();
                SharedMemoryBlock::Unlink(name);
                break;
            }
            if (why == SharedMemoryBlock::Failure::Contended)
                continue;
            if (why != SharedMemoryBlock::Failure::Exists)
                break;
            SharedMemoryBlock existing = SharedMemoryBlock::Open(name, 0, ::geteuid(), &why);
            if (!existing.IsOpen()) {
                if (why == SharedMemoryBlock::Failure::NotFound)
                    continue; // gone meanwhile: try to make it
                break; // another user's, or not ours to open
            }
            if (!TryHoldLiveness(existing.Fd()))
                break; // its plug-in lives
            // Stale: removed while we hold its lock, so nobody else judges it at the same time.
            SharedMemoryBlock::Unlink(name);
        }
    }
    return false;
}

bool BridgePlugSide::IsConnected() const noexcept
{
    return block_.IsOpen()
        && BridgeConnectedFlag(block_.Data()).load(std::memory_order_acquire) == 1;
}

// The object grows in place: a main program that has it mapped keeps a valid view of the old
// range and maps the rest when it sees the larger BlockSize, so nothing waits for it to let go.
bool BridgePlugSide::Grow(int frames) noexcept
{
    if (!block_.Resize(BytesFor(status_.NumInputs + status_.NumOutputs, frames)))
        return false;
    capacityFrames_ = frames;
    return true;
}

bool BridgePlugSide::SetBlockSize(int frames)
{
    if (frames < 1 || !block_.IsOpen())
        return false;
    hostBlockSize_ = frames;
    return frames <= capacityFrames_ || Grow(frames);
}

void BridgePlugSide::Post(BridgeCommandCode command) noexcept
{
    status_.Command = static_cast<std::uint8_t>(command);
    WritePlugStatus(block_.Data(), status_);
    commandEvent_.Signal();
}

bool BridgePlugSide::AwaitAnswer() noexcept
{
    if (answerEvent_.Wait(options_.answerTimeout))
        return true;
    answerOutstanding_ = true;
    return false;
}

bool BridgePlugSide::AnswerSettled() noexcept
{
    if (answerOutstanding_ && answerEvent_.Wait(std::chrono::nanoseconds::zero()))
        answerOutstanding_ = false;
    return !answerOutstanding_;
}

std::optional<std::uint32_t> BridgePlugSide::TakeMidiToHost() noexcept
{
    std::byte* data = block_.Data();
    auto pending = BridgeMidiToHostPendingFlag(data);
    if (pending.load(std::memory_order_acquire) == 0)
        return std::nullopt;
    const auto message = bridge_layout::Get<std::uint32_t>(data + bridge_layout::kMidiToHost);
    pending.store(0, std::memory_order_release);
    return message;
}

BridgeBlockOutcome BridgePlugSide::ProcessBlock(const float* const* inputs, float* const* outputs,
    int frames, float sampleRate, BridgeOutputMode mode) noexcept
{
    BridgeBlockOutcome outcome;
    frames = std::max(frames, 0);
    const int numInputs = status_.NumInputs;
    const int numOutputs = status_.NumOutputs;
    if (!block_.IsOpen()) {
        Silence(outputs, numOutputs, frames, mode);
        outcome.result = BridgeBlockResult::NoBlock;
        return outcome;
    }
    // While the main program may still be working on an earlier block, nothing of the block
    // is touched: its late answer must not be taken for the answer to a newer one.
    if (!AnswerSettled()) {
        outcome.midiToHost = TakeMidiToHost();
        Silence(outputs, numOutputs, frames, mode);
        outcome.result = BridgeBlockResult::AnswerOutstanding;
        return outcome;
    }
    status_.SampleRate = sampleRate;
    status_.SampleFrames = frames;
    status_.BlockSize = std::max(hostBlockSize_, frames);
    if (status_.BlockSize > capacityFrames_ && !Grow(status_.BlockSize)) {
        Silence(outputs, numOutputs, frames, mode);
        outcome.result = BridgeBlockResult::NoBlock;
        return outcome;
    }
    status_.Command = static_cast<std::uint8_t>(BridgeCommandCode::Process);
    WritePlugStatus(block_.Data(), status_);
    outcome.midiToHost = TakeMidiToHost();
    if (!IsConnected()) {
        Silence(outputs, numOutputs, frames, mode);
        outcome.result = BridgeBlockResult::NotConnected;
        return outcome;
    }

    std::byte* data = block_.Data();
    const std::size_t channelBytes = static_cast<std::size_t>(frames) * sizeof(float);
    for (int c = 0; c < numInputs; ++c) {
        std::byte* to = data + BridgeChannelOffset(static_cast<std::size_t>(c), frames);
        if (inputs && inputs[c])
            std::memcpy(to, inputs[c], channelBytes);
        else
            std::memset(to, 0, channelBytes);
    }
    commandEvent_.Signal();
    if (!AwaitAnswer()) {
        Silence(outputs, numOutputs, frames, mode);
        outcome.result = BridgeBlockResult::TimedOut;
        return outcome;
    }
    for (int j = 0; outputs && j < numOutputs; ++j) {
        if (!outputs[j])
            continue;
        const std::byte* from
            = data + BridgeChannelOffset(static_cast<std::size_t>(numInputs + j), frames);
        if (mode == BridgeOutputMode::Replace) {
            std::memcpy(outputs[j], from, channelBytes);
            continue;
        }
        for (int i = 0; i < frames; ++i)
            outputs[j][i] += bridge_layout::Get<float>(from + static_cast<std::size_t>(i) * 4);
    }
    outcome.result = BridgeBlockResult::Answered;
    return outcome;
}

bool BridgePlugSide::Midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept
{
    if (!IsConnected() || !AnswerSettled())
        return false;
    status_.MidiData = PackMidiShortEvent(status, data1, data2);
    Post(BridgeCommandCode::Midi);
    return AwaitAnswer();
}

void BridgePlugSide::Suspend() noexcept
{
    if (!block_.IsOpen())
        return;
    // Not a block: nothing is answered. A late answer is given its time first, so the main
    // program is not reading the status while it changes.
    if (answerOutstanding_ && answerEvent_.Wait(options_.answerTimeout))
        answerOutstanding_ = false;
    Post(BridgeCommandCode::Suspend);
}

// The events' names go first: the block's name reserves the number until the very end, so a
// plug-in starting meanwhile cannot make events that we would then remove.
void BridgePlugSide::Close() noexcept
{
    if (!block_.IsOpen())
        return;
    Post(BridgeCommandCode::Close);
    NamedEvent::Unlink(commandName_);
    NamedEvent::Unlink(answerName_);
    commandEvent_.Close();
    answerEvent_.Close();
    SharedMemoryBlock::Unlink(blockName_);
    block_.Close();
}

} // namespace nd
