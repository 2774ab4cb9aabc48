/*
 * Resolves a stored port choice against a current list of names, by name first and by number
 * otherwise, and returns an index with a result code.
 */
#include "midi/MidiStoredPort.h"

#include "midi/MidiResultCodes.h"

#include <algorithm>

namespace nd {

MidiPortMatch FindStoredPort(const std::vector<std::string>& names, const std::string& name,
    int number, const std::string& ignoredName)
{
    if (name.empty() || name == ignoredName) {
        if (number >= 0 && static_cast<std::size_t>(number) < names.size())
            return { number, kMidiNoError };
        return { -1, kMidiErrorBadDeviceId };
    }
    // Example: names {"A","B"}, name "B" and number 0 give index 1. An absent name gives -1 with
    // code 68, whatever the number.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return { -1, kMidiErrorNoDevice };
    return { static_cast<int>(found - names.begin()), kMidiNoError };
}

} // namespace nd
