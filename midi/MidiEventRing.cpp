/*
 * Supplies the MIDI clock: steady-clock milliseconds since its epoch, cut to the low 32 bits.
 */
#include "midi/MidiEventRing.h"

#include <chrono>

namespace nd {

std::uint32_t MidiClockMs() noexcept
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace nd
