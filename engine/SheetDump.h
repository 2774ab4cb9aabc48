// Describes a sheet without loading it into the program's components, for "--dump": the
// identification, each block, and the published values of components whose class is known.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nd {

// One line per item: the identification, each application block (identification, size), each
// component block (name, class, version, size, then "  property = value" lines when the class
// is registered and can be created), "end", and the number of blocks skipped (of unknown
// classes, or unreadable after stray data). Throws SheetError when the bytes are not a sheet or
// a block is damaged.
std::string DumpSheet(const std::vector<std::uint8_t>& bytes);

} // namespace nd
