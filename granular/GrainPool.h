// GrainPool: every grain a node can sound at once, allocated when the node is created. Grains are
// taken from a free list and linked into their generator's list in birth order; when none is free
// a birth is refused (the caller counts it), never grown.
// Thread: construction on the GUI thread (allocates); everything else on the audio thread, or on
// the GUI thread while the node is stopped (lock-free, no allocation).
#pragma once

#include "granular/TzmDXTransGranulGrain.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace nd {

// A generator's grains in birth order, as links through the pool.
struct GrainList {
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::int32_t count = 0;
};

class GrainPool {
public:
    explicit GrainPool(int capacity)
        : grains_(std::make_unique<TzmDXTransGranulGrain[]>(static_cast<std::size_t>(capacity)))
        , capacity_(capacity)
    {
        for (int i = 0; i < capacity_; ++i)
            grains_[static_cast<std::size_t>(i)].Next = i + 1 < capacity_ ? i + 1 : -1;
        freeHead_ = capacity_ > 0 ? 0 : -1;
    }
    GrainPool(const GrainPool&) = delete;
    GrainPool& operator=(const GrainPool&) = delete;

    int Capacity() const noexcept { return capacity_; }
    int InUse() const noexcept { return inUse_; }
    // The most grains in use at once since the pool was made: what the pool's size must hold.
    int PeakInUse() const noexcept { return peakInUse_; }

    TzmDXTransGranulGrain& operator[](std::int32_t index) noexcept
    {
        return grains_[static_cast<std::size_t>(index)];
    }

    // Takes a free grain and appends it to list; -1 when the pool is full.
    std::int32_t Append(GrainList& list) noexcept
    {
        const std::int32_t index = freeHead_;
        if (index < 0)
            return -1;
        TzmDXTransGranulGrain& grain = (*this)[index];
        freeHead_ = grain.Next;
        grain.Next = -1;
        if (list.last >= 0)
            (*this)[list.last].Next = index;
        else
            list.first = index;
        list.last = index;
        ++list.count;
        ++inUse_;
        peakInUse_ = std::max(peakInUse_, inUse_);
        return index;
    }

    // Unlinks index, whose predecessor in list is previous (-1 for the first), and frees it.
    void Remove(GrainList& list, std::int32_t previous, std::int32_t index) noexcept
    {
        TzmDXTransGranulGrain& grain = (*this)[index];
        const std::int32_t next = grain.Next;
        if (previous >= 0)
            (*this)[previous].Next = next;
        else
            list.first = next;
        if (list.last == index)
            list.last = previous;
        --list.count;
        grain.Alive = false;
        grain.Next = freeHead_;
        freeHead_ = index;
        --inUse_;
    }

    // Frees every grain of list.
    void Clear(GrainList& list) noexcept
    {
        while (list.first >= 0)
            Remove(list, -1, list.first);
    }

private:
    std::unique_ptr<TzmDXTransGranulGrain[]> grains_;
    int capacity_ = 0;
    std::int32_t freeHead_ = -1;
    int inUse_ = 0;
    int peakInUse_ = 0;
};

} // namespace nd
