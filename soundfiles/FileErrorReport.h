// How the sound-file components report a failure: through their error event when a handler is
// set (Action names what failed), else in the program's error box under the language text of
// "CDX_ErrorCaption".
// Thread: GUI; may allocate.
#pragma once

#include "engine/TDXErrorProc.h"

#include <cstdint>
#include <string>

namespace nd {

// Reports message (already complete, e.g. WaveErrorMessage's) with the code.
void ReportFileError(const TDXErrorProc& handler, std::uint32_t code, const std::string& action,
    const std::string& message, const std::string& tip = {});
// Reports WaveErrorMessage(code, fileName) with Action "File".
void ReportWaveError(const TDXErrorProc& handler, std::uint32_t code, const std::string& fileName);

} // namespace nd
