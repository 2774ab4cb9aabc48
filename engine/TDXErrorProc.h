// TDXErrorProc: the error event of devices and sound-file components. ErrorNr is the component's
// code, Action names what failed ("File", "File In", ...), ErrorString is the full message and
// Tip an optional hint. Without a handler the component shows the program's error box.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nd {

using TDXErrorProc = std::function<void(std::uint32_t errorNr, const std::string& action,
    const std::string& errorString, const std::string& tip)>;

} // namespace nd
