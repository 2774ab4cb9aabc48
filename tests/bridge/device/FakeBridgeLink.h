// A stand-in plug-in on the other side of the bridge link: a test posts commands and looks at
// the answers, the output blocks and the MIDI for the host; the device takes the commands.
// Thread: the device's command thread and the test's thread; the shared state is locked.
#pragma once

#include "bridge/device/BridgeHostLink.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace nd::test {

// A plug-in on the other side of the link: the test posts commands, the device takes them.
class FakeLink final : public BridgeHostLink {
public:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<BridgeCommandRecord> commands;
        int answers = 0;
        int claims = 0;
        int closedViews = 0;
        bool released = false;
        bool woken = false;
        int freeInstance = 0; // what a claim gets
        std::vector<std::vector<float>> inputs, outputs;
        std::vector<std::uint32_t> midiToHost;
    };

    explicit FakeLink(std::shared_ptr<Shared> shared)
        : s_(std::move(shared))
    {
    }

    int Claim(const std::string&) override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->claims;
        return s_->freeInstance;
    }
    std::optional<BridgeCommandRecord> WaitCommand(std::chrono::milliseconds timeout) override
    {
        std::unique_lock lock(s_->mutex);
        if (!s_->changed.wait_for(lock, timeout, [&] { return !s_->commands.empty() || s_->woken; })
            || s_->commands.empty()) {
            s_->woken = false;
            return std::nullopt;
        }
        current_ = s_->commands.front();
        s_->commands.pop_front();
        if (current_.command == BridgeCommand::Process) {
            s_->inputs.resize(static_cast<std::size_t>(current_.inputs));
            s_->outputs.assign(static_cast<std::size_t>(current_.outputs),
                std::vector<float>(static_cast<std::size_t>(current_.frames), 0.5f));
            for (auto& in : s_->inputs)
                in.resize(static_cast<std::size_t>(current_.frames), 0.0f);
        }
        return current_;
    }
    const float* InputChannel(int channel) override
    {
        return channel < current_.inputs ? s_->inputs[static_cast<std::size_t>(channel)].data()
                                         : nullptr;
    }
    float* OutputChannel(int channel) override
    {
        return channel < current_.outputs ? s_->outputs[static_cast<std::size_t>(channel)].data()
                                          : nullptr;
    }
    void Answer() override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->answers;
        s_->changed.notify_all();
    }
    void QueueMidiToHost(std::uint32_t message) override { s_->midiToHost.push_back(message); }
    void CloseView() override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->closedViews;
    }
    void Wake() override
    {
        std::lock_guard lock(s_->mutex);
        s_->woken = true;
        s_->changed.notify_all();
    }
    void Release() override
    {
        std::lock_guard lock(s_->mutex);
        s_->released = true;
    }

private:
    std::shared_ptr<Shared> s_;
    BridgeCommandRecord current_;
};

inline BridgeCommandRecord BridgeBlock(int frames, int inputs = 2, int outputs = 2)
{
    BridgeCommandRecord r;
    r.command = BridgeCommand::Process;
    r.sampleRate = 48000.0f;
    r.blockSize = frames;
    r.frames = frames;
    r.inputs = inputs;
    r.outputs = outputs;
    return r;
}

inline void PostBridgeCommand(FakeLink::Shared& plug, BridgeCommandRecord r)
{
    std::lock_guard lock(plug.mutex);
    plug.commands.push_back(r);
    plug.changed.notify_all();
}

} // namespace nd::test
