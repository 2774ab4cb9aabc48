// AudioHandover: hands objects that the GUI thread built (a table, a larger ring) to the audio
// thread, which swaps one in at the start of a cycle and hands back the object it swapped out, so
// that memory is allocated and freed only off the audio thread. Unlike AudioShared, the audio side
// owns the object in use and may change it (a ring it records into).
// Thread: Offer, OfferBuilt and Reclaim on the GUI thread (may allocate and free); HasOffer, Take,
// Retire and TakeOffered on the audio thread (lock-free, no allocation). While no audio thread
// runs, the GUI thread may call either side.
#pragma once

#include "engine/SpscRing.h"

#include <atomic>
#include <memory>
#include <new>

namespace nd {

// What the audio side's turn at an offer came to.
enum class HandoverTurn {
    Nothing, // no offer waits
    Swapped, // the offer is in use, the object it replaced handed back
    Waiting, // no room yet to hand back the object the offer would replace: try next cycle
};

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

    // Frees what the audio side handed back, then offers what build returns. When build finds no
    // memory (it returns nil or throws std::bad_alloc) nothing is offered and the result is
    // false: the object in use stays, and the caller says so.
    template <class Build> bool OfferBuilt(Build&& build)
    {
        Reclaim();
        std::unique_ptr<T> next;
        try {
            next = build();
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!next)
            return false;
        Offer(std::move(next));
        return true;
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

    // The audio side's whole turn: takes the offer, lets swapIn(next) put it in place and return
    // the object it replaced, and hands that one back. onGuiThread: no audio thread runs and the
    // caller may free, so what earlier turns handed back is freed first.
    template <class SwapIn> HandoverTurn TakeOffered(bool onGuiThread, SwapIn&& swapIn) noexcept
    {
        if (onGuiThread)
            Reclaim();
        T* next = Take();
        if (!next)
            return HasOffer() ? HandoverTurn::Waiting : HandoverTurn::Nothing;
        Retire(swapIn(next));
        return HandoverTurn::Swapped;
    }

private:
    std::atomic<T*> offer_ { nullptr };
    // The GUI reclaims before each offer, so two entries are the most that can wait.
    SpscRing<T*> retired_ { 4 };
};

} // namespace nd
