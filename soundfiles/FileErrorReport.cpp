/*
 * Sends a sound-file failure either to the caller's error handler or, when none is set, to the
 * program's error dialog.
 */
#include "soundfiles/FileErrorReport.h"

#include "soundfiles/WaveErrors.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

namespace nd {

void ReportFileError(const TDXErrorProc& handler, std::uint32_t code, const std::string& action,
    const std::string& message, const std::string& tip)
{
    // Code, action and tip reach only a set handler; the dialog shows just the message.
    if (handler) {
        handler(code, action, message, tip);
        return;
    }
    CurrentDialogs().ShowError(message, LangText("CDX_ErrorCaption"), EngineLanguageIndex());
}

void ReportWaveError(const TDXErrorProc& handler, std::uint32_t code, const std::string& fileName)
{
    ReportFileError(handler, code, "File", WaveErrorMessage(code, fileName));
}

} // namespace nd
