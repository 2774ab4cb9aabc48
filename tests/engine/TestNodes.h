// Small nodes for the node-model tests: a counting generator, a node that sums its inputs in any
// input mode, a sink and a multichannel node that writes its channels.
#pragma once

#include "engine/TzmDXTransChannel.h"
#include "engine/TzmDXTransInput.h"
#include "engine/TzmDXTransMultiChannel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

namespace nd::test {

// Writes cycle * 1000 + i into sample i; counts its Process calls.
class CounterSource : public TzmDXTrans {
public:
    using TzmDXTrans::TzmDXTrans;
    void Process(const std::int32_t*, TDXBlocks, int count) override
    {
        ++processCalls;
        lastCount = count;
        for (int i = 0; i < count; ++i)
            Buffer()[i] = processCalls * 1000 + i;
    }
    int processCalls = 0;
    int lastCount = -1;
};

// Sums its inputs plus offset into its buffer; the input mode is a setting. Remembers the blocks
// it was handed in the last Process.
class SumNode : public TzmDXTransInput {
public:
    using TzmDXTransInput::TzmDXTransInput;
    int InputMode() const override { return mode.load(std::memory_order_relaxed); }
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override
    {
        ++processCalls;
        firstInput = input;
        seenCount = 0;
        for (const std::int32_t* block : inputs)
            if (seenCount < seen.size())
                seen[seenCount++] = block;
        for (int i = 0; i < count; ++i) {
            std::int32_t sum = offset;
            for (const std::int32_t* block : inputs)
                sum += block[i];
            Buffer()[i] = sum;
        }
    }
    void InputsChanged() override { ++inputsChangedCalls; }
    bool IsSilent() const { return Silent(); }
    const std::int32_t* Delivered() const { return Current(); }

    std::atomic<int> mode { imProcess };
    std::int32_t offset = 0;
    int processCalls = 0;
    int inputsChangedCalls = 0;
    const std::int32_t* firstInput = nullptr;
    std::array<const std::int32_t*, 8> seen {};
    std::size_t seenCount = 0;
};

class TestSink : public TzmDXTransInput {
public:
    using TzmDXTransInput::TzmDXTransInput;
    bool IsSink() const override { return true; }
};

// Writes its channel number into every sample of each channel; counts Process calls.
class ChannelWriter : public TzmDXTransMultiChannel {
public:
    explicit ChannelWriter(Component* owner, bool accepts = true)
        : TzmDXTransMultiChannel(owner)
    {
        SetAcceptsChannels(accepts);
    }
    int InputMode() const override { return imGenerate; }
    void Process(const std::int32_t*, TDXBlocks, int count) override
    {
        ++processCalls;
        for (TzmDXTransChannel* channel : Channels())
            for (int i = 0; i < std::min(count, channel->AllocatedSamples()); ++i)
                channel->Buffer()[i] = channel->zmDXChannel();
    }
    void ChannelsChanged() override { ++channelsChangedCalls; }
    int processCalls = 0;
    int channelsChangedCalls = 0;
};

// Creates a node owned by form, named, with a buffer of size samples.
template <class T, class... Args>
T* MakeNode(Component& form, const std::string& name, int size = 16, Args&&... args)
{
    auto* node = new T(&form, std::forward<Args>(args)...);
    node->SetName(name);
    node->SetzmDXSampleCountDSP(size);
    return node;
}

} // namespace nd::test
