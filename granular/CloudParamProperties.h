// Publishes the properties of a node's cloud parameter sets as dotted properties of the node
// ("zmDXPDelay.OffSet", "zmDXPCloud.Depth", ...), so sheets, the dump and "--set" reach them by
// name like any other property.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "granular/TzmDXTransCloudParam2.h"

#include <string>
#include <vector>

namespace nd {

// Access is a captureless callable that returns the set of a node, for a const node as well:
// [](auto& node) -> auto& { return node.zmDXPCloud(); }.
template <class T, class Access>
ClassInfoBuilder<T>& AddCloudParam1Properties(
    ClassInfoBuilder<T>& b, const std::string& setName, Access)
{
    const std::string p = setName + ".";
    b.Enumeration(
         p + "Mode", [](const T& c) { return Access {}(c).Mode(); },
         +[](T& c, TDXGranulCloudMode v) { Access {}(c).SetMode(v); },
         std::vector<std::string>(kGranulCloudModeNames.begin(), kGranulCloudModeNames.end()))
        .Double(
            p + "Depth", [](const T& c) { return Access {}(c).Depth(); },
            +[](T& c, double v) { Access {}(c).SetDepth(v); })
        .Double(
            p + "Speed", [](const T& c) { return Access {}(c).Speed(); },
            +[](T& c, double v) { Access {}(c).SetSpeed(v); })
        .Double(
            p + "GeneratorPhase", [](const T& c) { return Access {}(c).GeneratorPhase(); },
            +[](T& c, double v) { Access {}(c).SetGeneratorPhase(v); })
        .Integer(
            p + "LogMod", [](const T& c) { return Access {}(c).LogMod(); },
            +[](T& c, std::int32_t v) { Access {}(c).SetLogMod(v); })
        .String(
            p + "MessageDepth", [](const T& c) { return Access {}(c).MessageDepth(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageDepth(v); })
        .String(
            p + "MessageSpeed", [](const T& c) { return Access {}(c).MessageSpeed(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageSpeed(v); })
        .String(
            p + "MessageGeneratorPhase",
            [](const T& c) { return Access {}(c).MessageGeneratorPhase(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageGeneratorPhase(v); })
        .String(
            p + "MessageMode", [](const T& c) { return Access {}(c).MessageMode(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageMode(v); });
    return b;
}

// The same for a TzmDXTransCloudParam2 set, with its offset and cloud share.
template <class T, class Access>
ClassInfoBuilder<T>& AddCloudParam2Properties(
    ClassInfoBuilder<T>& b, const std::string& setName, Access access)
{
    AddCloudParam1Properties(b, setName, access);
    const std::string p = setName + ".";
    b.Double(
         p + "OffSet", [](const T& c) { return Access {}(c).OffSet(); },
         +[](T& c, double v) { Access {}(c).SetOffSet(v); })
        .Double(
            p + "CloudDepth", [](const T& c) { return Access {}(c).CloudDepth(); },
            +[](T& c, double v) { Access {}(c).SetCloudDepth(v); })
        .Double(
            p + "CloudPhase", [](const T& c) { return Access {}(c).CloudPhase(); },
            +[](T& c, double v) { Access {}(c).SetCloudPhase(v); })
        .String(
            p + "MessageOffset", [](const T& c) { return Access {}(c).MessageOffset(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageOffset(v); })
        .String(
            p + "MessageCloudDepth", [](const T& c) { return Access {}(c).MessageCloudDepth(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageCloudDepth(v); })
        .String(
            p + "MessageCloudPhase", [](const T& c) { return Access {}(c).MessageCloudPhase(); },
            +[](T& c, std::string v) { Access {}(c).SetMessageCloudPhase(v); });
    return b;
}

} // namespace nd
