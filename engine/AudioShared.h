// Hands an immutable object built on the GUI thread to one audio thread: Publish swaps it in and
// frees the old one once no cycle can still be reading it. The audio side never allocates,
// frees or waits.
// Thread: Publish on the GUI thread (may allocate, waits at most for one running cycle);
// Reader on the audio thread (lock-free, no allocation).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace nd {

template <class T> class AudioShared {
public:
    AudioShared() = default;
    ~AudioShared() { delete current_.load(); }
    AudioShared(const AudioShared&) = delete;
    AudioShared& operator=(const AudioShared&) = delete;

    // The audio thread's view for the length of one cycle.
    class Reader {
    public:
        explicit Reader(AudioShared& shared)
            : shared_(shared)
        {
            shared_.epoch_.fetch_add(1); // odd: inside a cycle
            value_ = shared_.current_.load();
        }
        ~Reader() { shared_.epoch_.fetch_add(1); }
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const T* get() const { return value_; }
        const T* operator->() const { return value_; }
        explicit operator bool() const { return value_ != nullptr; }

    private:
        AudioShared& shared_;
        const T* value_;
    };

    void Publish(std::unique_ptr<T> next)
    {
        T* old = current_.exchange(next.release());
        // A cycle that began before the swap may still hold the old object: wait for its end.
        const std::uint64_t epoch = epoch_.load();
        if (epoch & 1u)
            while (epoch_.load() == epoch)
                std::this_thread::yield();
        delete old;
    }

    // The current object, for the publishing side.
    const T* Peek() const { return current_.load(); }

private:
    std::atomic<T*> current_ { nullptr };
    std::atomic<std::uint64_t> epoch_ { 0 };
};

} // namespace nd
