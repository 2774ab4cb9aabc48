// SpscRing: the one queue type of the program: single producer, single consumer, fixed capacity,
// lock-free. Elements are copied in and out, one at a time or in runs; nothing allocates after
// construction.
// Thread: construction on any thread (allocates); then exactly one producer thread calls the
// Push/Write side and exactly one consumer thread the Pop/Read side (lock-free, no allocation).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace nd {

template <class T> class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied as they are");

public:
    explicit SpscRing(std::size_t capacity)
        : capacity_(std::max<std::size_t>(capacity, 1))
        , slots_(std::make_unique<T[]>(capacity_ + 1))
    {
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Producer side.
    bool TryPush(const T& value) noexcept { return Write({ &value, 1 }) == 1; }
    // Copies as many elements as fit; returns how many.
    std::size_t Write(std::span<const T> values) noexcept
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        const std::size_t n = std::min(values.size(), capacity_ - Distance(tail, head));
        for (std::size_t i = 0; i < n; ++i)
            slots_[Wrap(head + i)] = values[i];
        head_.store(Wrap(head + n), std::memory_order_release);
        return n;
    }
    std::size_t FreeSpace() const noexcept
    {
        return capacity_
            - Distance(
                tail_.load(std::memory_order_acquire), head_.load(std::memory_order_relaxed));
    }

    // Consumer side.
    bool TryPop(T& value) noexcept { return Read({ &value, 1 }) == 1; }
    // Copies out up to values.size() elements; returns how many.
    std::size_t Read(std::span<T> values) noexcept
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t head = head_.load(std::memory_order_acquire);
        const std::size_t n = std::min(values.size(), Distance(tail, head));
        for (std::size_t i = 0; i < n; ++i)
            values[i] = slots_[Wrap(tail + i)];
        tail_.store(Wrap(tail + n), std::memory_order_release);
        return n;
    }
    std::size_t Available() const noexcept
    {
        return Distance(
            tail_.load(std::memory_order_relaxed), head_.load(std::memory_order_acquire));
    }

private:
    // One slot stays empty, so full and empty differ.
    std::size_t Wrap(std::size_t i) const noexcept { return i % (capacity_ + 1); }
    std::size_t Distance(std::size_t from, std::size_t to) const noexcept
    {
        return to >= from ? to - from : to + capacity_ + 1 - from;
    }

    const std::size_t capacity_;
    std::unique_ptr<T[]> slots_;
    alignas(64) std::atomic<std::size_t> head_ { 0 }; // next slot the producer writes
    alignas(64) std::atomic<std::size_t> tail_ { 0 }; // next slot the consumer reads
};

} // namespace nd
