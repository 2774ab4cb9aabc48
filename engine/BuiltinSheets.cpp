/*
 * Keeps every sheet in one function-local map, keyed by the lower-cased type and name joined by a
 * newline. This is how registering and finding ignore case.
 */
#include "engine/BuiltinSheets.h"

#include "support/TextCase.h"

#include <map>
#include <utility>

namespace nd {
namespace {

    std::string Key(std::string_view name, std::string_view type)
    {
        std::string key;
        for (char c : type)
            key += AsciiLower(c);
        key += '\n';
        for (char c : name)
            key += AsciiLower(c);
        return key;
    }

    std::map<std::string, std::vector<std::uint8_t>>& Sheets()
    {
        static std::map<std::string, std::vector<std::uint8_t>> sheets;
        return sheets;
    }

} // namespace

void RegisterBuiltinSheet(
    std::string_view name, std::string_view type, std::vector<std::uint8_t> bytes)
{
    // Assigning into an existing entry replaces its bytes in place, so a pointer FindBuiltinSheet
    // gave out earlier now sees the new bytes.
    Sheets()[Key(name, type)] = std::move(bytes);
}

const std::vector<std::uint8_t>* FindBuiltinSheet(std::string_view name, std::string_view type)
{
    auto it = Sheets().find(Key(name, type));
    return it == Sheets().end() ? nullptr : &it->second;
}

} // namespace nd
