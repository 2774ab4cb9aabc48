// TableSlot: one table of a table node: its samples on the node's scale, their number, the rate
// they were recorded at and what kind of table it is. A slot is filled completely before any
// reader sees it and never changes afterwards.
// Thread: filled on the GUI thread (may allocate); read on any thread once handed over.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace nd {

struct TableSlot {
    std::unique_ptr<std::int32_t[]> data; // owned; length entries
    std::int32_t length = 0;
    std::int32_t sampleRate = 44100; // 44100, or the rate of the file the table came from
    std::uint8_t Bipolar = 0; // 1 when the table holds negative values
    std::uint8_t FromFile = 0; // 1 when the table was loaded from a wave file

    std::span<const std::int32_t> Samples() const
    {
        return { data.get(), static_cast<std::size_t>(length) };
    }
    std::span<std::int32_t> Samples() { return { data.get(), static_cast<std::size_t>(length) }; }
};

} // namespace nd
