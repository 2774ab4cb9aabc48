// The mapping of incoming MIDI onto the entries of a mapping: which controllers and key groups a
// short message moves and with what MIDI value, the increments and decrements of endless
// encoders, and the controllers' last values. The reception thread runs it for every message.
// Thread: Handle on any thread, also on two at once (no allocation, no lock): the entries are
// never changed and the last values are atomics, which the GUI thread writes too (feedback).
#pragma once

#include "app/TnblMidiObjects.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace nd {

// Controller numbers of the data increment and decrement messages.
inline constexpr int kMidiDataIncrement = 96;
inline constexpr int kMidiDataDecrement = 97;

// Receives each entry the message moves, in list order: controllers, then key groups. x is the
// MIDI value to look up on the entry's curve (0 to 127; pitch bend gives fractions; increments
// may run beyond both ends). byEncoder is set for increments and decrements, which are sent
// back out as feedback so the encoder shows its new value.
class MidiApplyTarget {
public:
    virtual void ApplyEntry(const TnblMidiObject& entry, double x, bool byEncoder) = 0;

protected:
    ~MidiApplyTarget() = default;
};

class MidiInputMapping {
public:
    explicit MidiInputMapping(TnblMidiContainer mapping);

    const TnblMidiContainer& Mapping() const { return mapping_; }

    // Maps one short message. incDec: controllers 96 and 97 step the controllers they name.
    void Handle(TMIDIShortEvent event, bool incDec, MidiApplyTarget& target) const;

    std::int32_t LastValue(std::size_t controller) const
    {
        return lastValues_[controller].load(std::memory_order_relaxed);
    }
    void SetLastValue(std::size_t controller, std::int32_t value) const
    {
        lastValues_[controller].store(value, std::memory_order_relaxed);
    }

private:
    void HandleControllers(
        TnblControllerType type, int channel, int d1, int d2, MidiApplyTarget& target) const;
    void StepEncoders(int channel, int d1, int d2, MidiApplyTarget& target) const;
    void HandleKeys(bool noteOn, int channel, int d1, int d2, MidiApplyTarget& target) const;

    TnblMidiContainer mapping_;
    std::unique_ptr<std::atomic<std::int32_t>[]> lastValues_;
};

} // namespace nd
