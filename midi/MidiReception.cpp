/*
 * Turns raw messages from an input back end into notices for the reception thread. A short message
 * is packed into one word. A system-exclusive block is copied into free fixed-size buffers, with
 * one notice per piece. Every stored notice releases the semaphore once, and Wait consumes one
 * release. A notice that finds the queue full is only counted.
 */
#include "midi/MidiReception.h"

#include <algorithm>
#include <cstring>

namespace nd {

// A count of 0 forces the buffer size to 0, so no buffer is ever handed out, and the free list
// keeps a capacity of at least 1. Example: 4 buffers of 256 give 1024 bytes, and buffer 2 starts
// at offset 512.
MidiReception::MidiReception(std::uint16_t sysexBufferCount, std::uint16_t sysexBufferSize)
    : bufferSize_(sysexBufferCount == 0 ? 0 : sysexBufferSize)
    , bytes_(std::size_t { sysexBufferCount } * bufferSize_)
    , freeBuffers_(std::max<std::size_t>(sysexBufferCount, 1))
{
    if (bufferSize_ > 0)
        for (std::uint16_t i = 0; i < sysexBufferCount; ++i)
            freeBuffers_.TryPush(i);
}

void MidiReception::MidiReceived(const std::uint8_t* bytes, std::size_t size) noexcept
{
    if (size == 0 || !started_.load(std::memory_order_acquire))
        return;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (bytes[0] == kMidiSysExStart) {
        ReceiveLong(bytes, size, now);
        return;
    }
    MidiNotice notice;
    notice.kind = MidiNotice::Kind::Short;
    // Missing data bytes pack as 0: program change C0 05 gives 0x000005C0.
    notice.data = PackShortEvent(bytes[0], size > 1 ? bytes[1] : std::uint8_t { 0 },
        size > 2 ? bytes[2] : std::uint8_t { 0 });
    notice.arrivalNs = now;
    Post(notice);
}

void MidiReception::ReceiveLong(
    const std::uint8_t* bytes, std::size_t size, std::int64_t now) noexcept
{
    // Example: a 600-byte block with 256-byte buffers posts pieces of 256, 256 and 88. If the
    // buffers run out midway, a LongLost follows the pieces already posted.
    std::size_t done = 0;
    while (done < size) {
        if (notices_.FreeSpace() == 0) {
            // A buffer taken now would never come back.
            lost_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        std::uint16_t index = 0;
        if (bufferSize_ == 0 || !freeBuffers_.TryPop(index)) {
            Post({ MidiNotice::Kind::LongLost, 0, 0, now });
            return;
        }
        const std::size_t piece = std::min(size - done, bufferSize_);
        std::memcpy(bytes_.data() + std::size_t { index } * bufferSize_, bytes + done, piece);
        Post({ MidiNotice::Kind::Long, index, static_cast<std::uint32_t>(piece), now });
        done += piece;
    }
}

void MidiReception::Post(const MidiNotice& notice) noexcept
{
    if (!notices_.TryPush(notice)) {
        lost_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    wake_.release();
}

void MidiReception::Wait(std::chrono::milliseconds timeout) noexcept
{
    (void)wake_.try_acquire_for(timeout);
}

} // namespace nd
