// Shared pieces of the bridge tests: a base name of their own per test (removed with all its
// objects afterwards), a child process that never outlives its test, and a main-program handler
// whose answer can be checked sample by sample.
#pragma once

#include "bridge/BridgeAppSide.h"
#include "bridge/BridgeNames.h"
#include "platform/ipc/IpcTestNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nd {

class BridgeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int n = 0; n <= 32; ++n) {
            SharedMemoryBlock::Unlink(BridgeBlockName(base_, n));
            NamedEvent::Unlink(BridgeCommandEventName(base_, n));
            NamedEvent::Unlink(BridgeAnswerEventName(base_, n));
        }
        NamedEvent::Unlink(BridgeAnnounceEventName(base_));
    }

    const std::string base_ = UniqueIpcName("bridge");
};

// A forked process, killed and reaped when the test ends early.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid)
        : pid_(pid)
    {
    }
    ~ChildProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsChild() const { return pid_ == 0; }
    // The exit code, or -1 when it did not exit by itself.
    int Join()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() { ::kill(pid_, SIGKILL); }

private:
    pid_t pid_;
};

// A child process that took an instance (a plug-in's number, a program's claim) and holds it
// until it is killed, as a process that dies outright would.
struct InstanceHolder {
    std::unique_ptr<ChildProcess> process;
    int instance = -1; // what the child took
};

// Forks; the child runs take() (which answers an instance number and keeps its objects), tells
// the parent the number and waits to be killed.
template <class Take> InstanceHolder ForkInstanceHolder(Take take)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    InstanceHolder holder;
    holder.process = std::make_unique<ChildProcess>(::fork());
    if (holder.process->IsChild()) {
        take([&ready](int instance) {
            [[maybe_unused]] auto written = ::write(ready[1], &instance, sizeof instance);
            ::pause();
            ::_exit(0);
        });
    }
    if (::read(ready[0], &holder.instance, sizeof holder.instance)
        != ssize_t { sizeof holder.instance })
        holder.instance = -1;
    ::close(ready[0]);
    ::close(ready[1]);
    return holder;
}

// Polls a condition that another process makes true while it starts; the bound only keeps a
// broken test from hanging.
template <class Condition> bool Eventually(Condition condition)
{
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Output channel j is twice input channel j (modulo the inputs) plus j.
inline float DoubledSample(float input, int outputChannel) { return 2.0f * input + outputChannel; }

class DoublingHandler : public BridgeAppHandler {
public:
    DoublingHandler() { midi.reserve(64); }
    void BridgeProcess(const BridgeBlockInfo& block, std::span<const float* const> inputs,
        std::span<float* const> outputs) noexcept override
    {
        ++blocks;
        for (std::size_t j = 0; j < outputs.size(); ++j)
            for (int i = 0; i < block.sampleFrames; ++i)
                outputs[j][i] = DoubledSample(
                    inputs.empty() ? 0.0f : inputs[j % inputs.size()][i], static_cast<int>(j));
    }
    void BridgeMidi(std::uint32_t midiData) noexcept override { midi.push_back(midiData); }

    int blocks = 0;
    std::vector<std::uint32_t> midi;
};

} // namespace nd
