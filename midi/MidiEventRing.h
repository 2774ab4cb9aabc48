// MidiEventRing: the fixed-capacity ring of received system-exclusive items. The reception
// thread pushes, the reader of long messages takes them; a push says whether room is left, so
// the caller learns at once when the ring has just filled.
// Thread: construction on the GUI thread (allocates); PushEvent on the reception thread only,
// TakeEvent on one reader thread only (lock-free, no allocation).
#pragma once

#include "engine/SpscRing.h"

#include <cstdint>

namespace nd {

struct MidiEventItem {
    std::uint32_t timeMs = 0; // the MIDI clock at reception
    std::uint32_t data = 0; // the packed short message; 0 for system-exclusive items
    std::uint16_t buffer = 0; // which system-exclusive buffer holds the bytes
    std::uint32_t length = 0; // how many bytes it holds
};

class MidiEventRing {
public:
    explicit MidiEventRing(std::uint16_t capacity)
        : items_(capacity)
    {
    }

    std::uint16_t Capacity() const { return static_cast<std::uint16_t>(items_.Capacity()); }

    // Stores the item unless the ring is full. False both when the item was dropped and when
    // it just filled the ring.
    bool PushEvent(const MidiEventItem& item) noexcept
    {
        if (!items_.TryPush(item))
            return false;
        return items_.FreeSpace() > 0;
    }
    bool TakeEvent(MidiEventItem& item) noexcept { return items_.TryPop(item); }
    std::size_t Count() const noexcept { return items_.Available(); }

private:
    SpscRing<MidiEventItem> items_;
};

// The MIDI clock: milliseconds of the steady clock, wrapping at 32 bits as the system's did.
std::uint32_t MidiClockMs() noexcept;

} // namespace nd
