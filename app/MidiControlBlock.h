// The MIDI mappings as sheets store them (the data after the size in the application block):
// the controller list, then the key-group list, each entry named by its class. Every sheet
// version since the first keeps this layout. The reader checks everything against the block
// before it builds anything, so a damaged block is refused whole.
// Thread: any; may allocate.
#pragma once

#include "app/TnblMidiObjects.h"
#include "engine/SheetError.h"

#include <cstdint>
#include <span>
#include <vector>

namespace nd {

inline constexpr const char* kMidiControllerClass = "TnblMidiController";
inline constexpr const char* kMidiKeyClass = "TnblMidiKey";

// A MIDI block that cannot be used; the message says what is wrong and where.
class MidiBlockError : public SheetError {
public:
    using SheetError::SheetError;
};

// The bytes of the mapping, as long as MidiBlockSize says.
std::vector<std::uint8_t> WriteMidiBlock(const TnblMidiContainer& mapping);
int MidiBlockSize(const TnblMidiContainer& mapping);

// The mapping a block holds; an empty block is an empty mapping. Throws MidiBlockError when a
// count does not fit the block, a curve has no points or points out of order or range, an
// action is not in the action table, a channel or type is unknown, a class name is neither
// entry class, or bytes are left over.
TnblMidiContainer ReadMidiBlock(std::span<const std::uint8_t> block);

} // namespace nd
