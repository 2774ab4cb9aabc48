/*
 * Builds the driver list from server names, starting with the default entry whose empty server
 * name selects the default server.
 */
#include "devices/TAsioDriverList.h"

#include <algorithm>

namespace nd {

TAsioDriverList ListAsioDrivers(const std::vector<std::string>& serverNames)
{
    TAsioDriverList list { { "default", "" } };
    for (const std::string& name : serverNames) {
        // An empty name also counts as blank.
        const bool blank = name.find_first_not_of(" \t") == std::string::npos;
        const bool listed = std::any_of(
            list.begin(), list.end(), [&](const TAsioDriverEntry& e) { return e.Name == name; });
        if (!blank && !listed)
            list.push_back({ name, name });
    }
    return list;
}

} // namespace nd
