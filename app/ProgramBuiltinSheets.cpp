/*
 * Lists and registers the compiled-in sheets; both walk EmbeddedBuiltinSheets, so names come in
 * the same order.
 */
#include "app/ProgramBuiltinSheets.h"

#include "engine/BuiltinSheets.h"

namespace nd {

std::vector<std::string> ProgramBuiltinSheetNames()
{
    std::vector<std::string> names;
    for (const EmbeddedSheet& sheet : EmbeddedBuiltinSheets())
        names.emplace_back(sheet.name);
    return names;
}

void RegisterProgramBuiltinSheets()
{
    for (const EmbeddedSheet& sheet : EmbeddedBuiltinSheets())
        RegisterBuiltinSheet(
            sheet.name, "NBX", std::vector<std::uint8_t>(sheet.bytes, sheet.bytes + sheet.size));
}

} // namespace nd
