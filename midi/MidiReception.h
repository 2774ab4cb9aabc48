// MidiReception: what lies between an open input port and the reception thread. The back end's
// thread hands each message in (short messages packed, system-exclusive blocks copied into the
// input's buffers, in pieces of the buffer size when longer) and wakes the reception thread,
// which takes the notices in arrival order. Buffers go back to the free list when their bytes
// have been read, so reception never stops after a number of blocks.
// Thread: construction on the GUI thread (allocates everything); MidiReceived on the back end's
// thread; Wait and TakeNotice on the reception thread; ReturnBuffer on the one thread that reads
// long messages; Wake and Start on any thread. All but construction lock-free, no allocation.
#pragma once

#include "engine/SpscRing.h"
#include "midi/MidiShortEvent.h"
#include "platform/rtmidi/MidiPortSystem.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <semaphore>
#include <span>
#include <vector>

namespace nd {

struct MidiNotice {
    enum class Kind : std::uint8_t {
        Short, // data: the packed message
        Long, // buffer and data (the byte count) hold one piece of a system-exclusive block
        LongLost, // a block (or its rest) found no free buffer and was dropped
    };
    Kind kind = Kind::Short;
    std::uint16_t buffer = 0;
    std::uint32_t data = 0;
    std::int64_t arrivalNs = 0; // the steady clock when the back end handed it in
};

// Notices the reception thread may lag behind before new ones are dropped (and counted).
inline constexpr std::size_t kMidiNoticeCapacity = 4096;

class MidiReception final : public MidiInputSink {
public:
    MidiReception(std::uint16_t sysexBufferCount, std::uint16_t sysexBufferSize);

    // Messages are dropped until Start, as a port delivers nothing before its input starts.
    void Start() noexcept { started_.store(true, std::memory_order_release); }

    void MidiReceived(const std::uint8_t* bytes, std::size_t size) noexcept override;

    // Reception thread: waits until a notice or a wake comes, or timeout passes.
    void Wait(std::chrono::milliseconds timeout) noexcept;
    bool TakeNotice(MidiNotice& notice) noexcept { return notices_.TryPop(notice); }
    // Wakes a waiting reception thread without a notice.
    void Wake() noexcept { wake_.release(); }

    // The bytes of a buffer a Long notice named.
    std::span<const std::uint8_t> Buffer(std::uint16_t index, std::uint32_t length) const noexcept
    {
        return { bytes_.data() + std::size_t { index } * bufferSize_, length };
    }
    void ReturnBuffer(std::uint16_t index) noexcept { freeBuffers_.TryPush(index); }

    // Messages dropped because the reception thread lagged kMidiNoticeCapacity behind.
    std::uint64_t LostNotices() const noexcept { return lost_.load(std::memory_order_relaxed); }

private:
    void Post(const MidiNotice& notice) noexcept;
    void ReceiveLong(const std::uint8_t* bytes, std::size_t size, std::int64_t now) noexcept;

    const std::size_t bufferSize_;
    std::vector<std::uint8_t> bytes_;
    SpscRing<std::uint16_t> freeBuffers_;
    SpscRing<MidiNotice> notices_ { kMidiNoticeCapacity };
    std::counting_semaphore<> wake_ { 0 };
    std::atomic<bool> started_ { false };
    std::atomic<std::uint64_t> lost_ { 0 };
};

} // namespace nd
