// AudioHandover: hands objects that the GUI thread built (a table, a larger ring) to the audio
// thread, which swaps one in at the start of a cycle and hands back the object it swapped out, so
// that memory is allocated and freed only off the audio thread.
// Thread: Offer and Reclaim on the GUI thread (may allocate and free); HasOffer, Take and Retire
// on the audio thread (lock-free, no allocation). While no audio thread runs, the GUI thread may
// call either side.
#pragma once

#include "engine/SpscRing.h"

#include <atomic>
#include <memory>

namespace nd {

template <class T> class AudioHandover {
public:
    AudioHandover() = default;
    ~AudioHandover()
    {
        delete offer_.exchange(nullptr);
        Reclaim();
    }
    AudioHandover(const AudioHandover&) = delete;
    AudioHandover& operator=(const AudioHandover&) = delete;

    // Publishes a complete object. An earlier offer the audio side has not taken is freed: only
    // the newest counts.
    void Offer(std::unique_ptr<T> next)
    {
        std::unique_ptr<T> stale(offer_.exchange(next.release(), std::memory_order_acq_rel));
    }

    // Frees every object the audio side has handed back.
    void Reclaim()
    {
        T* old = nullptr;
        while (retired_.TryPop(old))
            delete old;
    }

    bool HasOffer() const noexcept { return offer_.load(std::memory_order_relaxed) != nullptr; }

    // The offered object, or nil when there is none, or when no room is left to hand back the
    // object it replaces (the offer then waits for a later cycle).
    T* Take() noexcept
    {
        if (retired_.FreeSpace() == 0)
            return nullptr;
        return offer_.exchange(nullptr, std::memory_order_acquire);
    }

    // Hands back an object the audio side no longer uses; call once after each successful Take.
    void Retire(T* old) noexcept
    {
        if (old)
            retired_.TryPush(old); // Take made sure there is room
    }

private:
    std::atomic<T*> offer_ { nullptr };
    // The GUI reclaims before each offer, so two entries are the most that can wait.
    SpscRing<T*> retired_ { 4 };
};

} // namespace nd
