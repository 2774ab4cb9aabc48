// The MIDI mappings of a sheet are outside input: any bytes are read as a MIDI block. Reading may
// refuse the block with MidiBlockError, never crash, hang or allocate beyond the block's own
// size; a block it accepts holds only entries the mapping can use and writes back to as many
// bytes that read as the same mapping, and every message mapped through it stays inside the action
// table.
#include "app/ActionTable.h"
#include "app/MidiControlBlock.h"
#include "app/MidiInputMapping.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

class CheckingTarget : public nd::MidiApplyTarget {
public:
    void ApplyEntry(const nd::TnblMidiObject& entry, double x, bool) override
    {
        const double percent = nd::MidiCurveValue(entry.Map, x);
        if (!nd::IsActionNumber(entry.Action) || percent < 0 || percent > nd::kMidiMapYMax)
            std::abort();
    }
};

void CheckEntry(const nd::TnblMidiObject& e)
{
    if (e.Map.empty() || e.Channel < 0 || e.Channel > nd::kMidiChannels
        || !nd::IsActionNumber(e.Action))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> block(data, size);
    nd::TnblMidiContainer mapping;
    try {
        mapping = nd::ReadMidiBlock(block);
    } catch (const nd::MidiBlockError&) {
        return 0;
    }
    for (const nd::TnblMidiController& c : mapping.Controllers) {
        CheckEntry(c);
        int last = 0;
        const nd::TMIDIShortEvent m = c.MakeMessage(1e9, -60, 20, last);
        if ((m & 0xFF000000u) != 0 || (m & 0x00808000u) != 0)
            std::abort();
    }
    for (const nd::TnblMidiKey& k : mapping.Keys)
        CheckEntry(k);
    const std::vector<std::uint8_t> written = nd::WriteMidiBlock(mapping);
    if (static_cast<int>(written.size()) != nd::MidiBlockSize(mapping)
        || (size != 0 && written.size() != size) || nd::ReadMidiBlock(written) != mapping)
        std::abort();
    nd::MidiInputMapping input(std::move(mapping));
    CheckingTarget target;
    for (std::uint32_t status : { 0x80u, 0x90u, 0xB0u, 0xC0u, 0xD0u, 0xE0u })
        for (std::uint32_t channel : { 0u, 15u })
            input.Handle((status | channel) | 0x7F4000u, true, target);
    return 0;
}
