// Adds the property groups that the table, window and delay node classes publish (table, window,
// ring) to a class's run-time description, so each class lists them once by name. The glide
// group is in MorphProperties.h.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "nodes/TzmDXTransDelayCustom.h"
#include "nodes/TzmDXTransTable.h"
#include "nodes/TzmDXTransTableWindow.h"

#include <string>
#include <vector>

namespace nd {

// zmDXSampleCountTable, zmDXFilename, zmDXAlternativePath, zmDXMessageTableRefresh.
template <class T> ClassInfoBuilder<T>& PublishTableProperties(ClassInfoBuilder<T>& b)
{
    return b.Integer("zmDXSampleCountTable", &T::zmDXSampleCountTable, &T::SetzmDXSampleCountTable)
        .String("zmDXFilename", &T::zmDXFilename, &T::SetzmDXFilename)
        .String("zmDXAlternativePath", &T::zmDXAlternativePath, &T::SetzmDXAlternativePath)
        .String(
            "zmDXMessageTableRefresh", &T::zmDXMessageTableRefresh, &T::SetzmDXMessageTableRefresh);
}

// zmDXWindowType, by the names of the shapes.
template <class T> ClassInfoBuilder<T>& PublishWindowType(ClassInfoBuilder<T>& b)
{
    return b.Enumeration("zmDXWindowType", &T::zmDXWindowType, &T::SetzmDXWindowType,
        std::vector<std::string>(kWindowTypeNames.begin(), kWindowTypeNames.end()));
}

// zmDXSampleCountBuffer, zmDXSampleCountBufferTime, zmDXSampleCountBufferLoad.
template <class T> ClassInfoBuilder<T>& PublishRingProperties(ClassInfoBuilder<T>& b)
{
    return b
        .Integer("zmDXSampleCountBuffer", &T::zmDXSampleCountBuffer, &T::SetzmDXSampleCountBuffer)
        .Double("zmDXSampleCountBufferTime", &T::zmDXSampleCountBufferTime,
            &T::SetzmDXSampleCountBufferTime)
        .Boolean("zmDXSampleCountBufferLoad", &T::zmDXSampleCountBufferLoad,
            &T::SetzmDXSampleCountBufferLoad);
}

} // namespace nd
