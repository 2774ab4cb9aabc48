// A thread standing in for the audio thread in the thread tests: it runs one cycle after another
// (a node pulled for a block) while the test thread plays the GUI thread.
// Thread: constructor, AwaitCycles and Stop on the test thread; the cycles on the thread started.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace nd::test {

class AudioCycleThread {
public:
    // cycle pulls one block with the given toggle and returns a value read from it, which is kept
    // so the reads cannot be optimised away.
    explicit AudioCycleThread(std::function<std::int64_t(bool toggle)> cycle)
        : thread_([this, cycle = std::move(cycle)] {
            bool toggle = false;
            while (!stop_.load()) {
                toggle = !toggle;
                sink_ = cycle(toggle);
                cycles_.fetch_add(1);
            }
        })
    {
    }
    ~AudioCycleThread() { Stop(); }
    AudioCycleThread(const AudioCycleThread&) = delete;
    AudioCycleThread& operator=(const AudioCycleThread&) = delete;

    // Lets the audio side run two more cycles: it takes what the GUI side offered, as real cycles
    // would.
    void AwaitCycles()
    {
        const long seen = cycles_.load();
        while (cycles_.load() < seen + 2)
            std::this_thread::yield();
    }
    // Two more cycles, then the thread ends; idempotent.
    void Stop()
    {
        if (!thread_.joinable())
            return;
        AwaitCycles();
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_ { false };
    std::atomic<long> cycles_ { 0 };
    volatile std::int64_t sink_ = 0;
    std::thread thread_; // last: it starts once the members it uses exist
};

} // namespace nd::test
