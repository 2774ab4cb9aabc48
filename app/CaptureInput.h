// The render's capture input: a sound file of any type the file players decode, brought to the
// render's rate and handed to the offline device's capture channels.
// Thread: GUI; file I/O, may allocate.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

class TzmDXRenderDevice;

// Wave files the wave functions read keep their full scale (float beyond full scale included);
// other types come through the audio file reader. A file at another rate is resampled to the
// device's rate, with a note on err. Throws std::runtime_error naming the file and why.
void LoadCaptureInput(TzmDXRenderDevice& device, const std::string& path, std::FILE* err);

} // namespace nd
