// The built-in default sheets ("NEWRESET", "NEWMUTE", ... of type "NBX"): named byte arrays the
// program registers at start-up and the load list reads like a file.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

// Registers (or replaces) the sheet of that name and type; names and types match without
// regard to case, as resource names do.
void RegisterBuiltinSheet(
    std::string_view name, std::string_view type, std::vector<std::uint8_t> bytes);
// The registered bytes, or null when there is no such sheet.
const std::vector<std::uint8_t>* FindBuiltinSheet(std::string_view name, std::string_view type);

} // namespace nd
