// What went wrong while a device played, counted since the device was made: cycles the load
// guard skipped, xruns (the hardware or the server ran past the program), device errors (a
// stream that failed, was suspended or vanished, a server that went away), and the compute time
// of each block.
// Thread: the Note functions and BlockTimes().Add on the device's audio thread or its server's
// notification thread (lock-free, no allocation); Counts and BlockTimes().Summarize on any thread.
#pragma once

#include "engine/BlockTimeStatistics.h"

#include <atomic>
#include <cstdint>

namespace nd {

struct DeviceTroubleCounts {
    std::uint64_t skippedCycles = 0;
    std::uint64_t xruns = 0;
    std::uint64_t deviceErrors = 0;

    bool operator==(const DeviceTroubleCounts&) const = default;
};

class DeviceTrouble {
public:
    void NoteSkippedCycle() noexcept { skippedCycles_.fetch_add(1, std::memory_order_relaxed); }
    void NoteXrun() noexcept { xruns_.fetch_add(1, std::memory_order_relaxed); }
    void NoteDeviceError() noexcept { deviceErrors_.fetch_add(1, std::memory_order_relaxed); }

    DeviceTroubleCounts Counts() const noexcept
    {
        return { skippedCycles_.load(std::memory_order_relaxed),
            xruns_.load(std::memory_order_relaxed), deviceErrors_.load(std::memory_order_relaxed) };
    }
    BlockTimeStatistics& BlockTimes() noexcept { return blockTimes_; }
    const BlockTimeStatistics& BlockTimes() const noexcept { return blockTimes_; }

private:
    std::atomic<std::uint64_t> skippedCycles_ { 0 };
    std::atomic<std::uint64_t> xruns_ { 0 };
    std::atomic<std::uint64_t> deviceErrors_ { 0 };
    BlockTimeStatistics blockTimes_;
};

} // namespace nd
