// Which port of a list a stored choice means: the name when there is one, so a list that shifted
// since the choice still finds the same port, else the number.
// Thread: any; plain function.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nd {

struct MidiPortMatch {
    int index = -1; // into the list; -1 when nothing matches
    std::uint32_t error = 0; // why not (midi/MidiResultCodes.h)
};

// An empty name (or ignoredName, the "no port" name) chooses by number.
MidiPortMatch FindStoredPort(const std::vector<std::string>& names, const std::string& name,
    int number, const std::string& ignoredName = {});

} // namespace nd
