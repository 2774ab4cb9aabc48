// Load list files are outside input: parse any bytes; what parses writes back to the same bytes
// and parses again to the same entries.
#include "app/LoadListFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nd::LoadListContents contents;
    try {
        contents = nd::ParseLoadList(std::span<const std::uint8_t>(data, size));
    } catch (const nd::LoadListError&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = nd::LoadListBytes(contents);
    if (written != std::vector<std::uint8_t>(data, data + size))
        std::abort();
    const nd::LoadListContents again = nd::ParseLoadList(written);
    if (again.selected != contents.selected || again.items != contents.items)
        std::abort();
    return 0;
}
