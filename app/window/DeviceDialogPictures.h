// Pictures of the device set-up dialogs for the screenshots: the ALSA dialog's pages, the JACK
// dialog, its info window (when a JACK server answers) and the MP3 encoder dialog, drawn for the
// form's own devices and recorder.
// Thread: GUI; writes files.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

class TfAction;

// Writes the pictures into folder, saying each on out; the number of pictures that could not be
// written (said on err).
int DrawDeviceDialogPictures(
    TfAction& form, const std::string& folder, std::FILE* out, std::FILE* err);

} // namespace nd
