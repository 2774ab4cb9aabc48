// PendingMessage: the latest value a control was told from any thread, held until the GUI tick
// applies it. A later post replaces an earlier one; nothing is queued, nothing allocates.
// Thread: Post from any thread (GUI, MIDI reception, the plug-in bridge); Take on the GUI thread.
#pragma once

#include "engine/TDXMsg.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace nd {

// The fields of a message that a control reads: each travels as its own atomic, and the ready
// flag is raised last, so a Take never sees a half-written record.
struct PendingValues {
    double dbl = 0.0;
    double dB = 0.0;
    std::int32_t integer = 0;
    bool boolean = false;
};

class PendingMessage {
public:
    void Post(const TDXMsg& msg) noexcept
    {
        dbl_.store(msg.DblValue, std::memory_order_relaxed);
        dB_.store(msg.dBValue, std::memory_order_relaxed);
        integer_.store(msg.IntValue, std::memory_order_relaxed);
        boolean_.store(msg.BoolValue, std::memory_order_relaxed);
        ready_.store(true, std::memory_order_release);
    }
    // A flag-only post (a reset): no values.
    void Post() noexcept { ready_.store(true, std::memory_order_release); }

    bool IsPending() const noexcept { return ready_.load(std::memory_order_acquire); }

    // The values of the latest post, once; empty when nothing arrived since the last Take. A post
    // racing with a Take is either taken now or left pending for the next tick, never lost.
    std::optional<PendingValues> Take() noexcept
    {
        if (!ready_.exchange(false, std::memory_order_acquire))
            return std::nullopt;
        PendingValues v;
        v.dbl = dbl_.load(std::memory_order_relaxed);
        v.dB = dB_.load(std::memory_order_relaxed);
        v.integer = integer_.load(std::memory_order_relaxed);
        v.boolean = boolean_.load(std::memory_order_relaxed);
        return v;
    }

    void Clear() noexcept { ready_.store(false, std::memory_order_relaxed); }

private:
    std::atomic<double> dbl_ { 0.0 };
    std::atomic<double> dB_ { 0.0 };
    std::atomic<std::int32_t> integer_ { 0 };
    std::atomic<bool> boolean_ { false };
    std::atomic<bool> ready_ { false };
};

} // namespace nd
