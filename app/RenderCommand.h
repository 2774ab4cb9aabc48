// The "--render" command: the whole program graph on the offline device, rendered into a wave,
// FLAC or MP3 file, with a progress bar on a terminal and, on request, speed and grain figures.
// Thread: GUI (the program's main thread); file I/O, may allocate. Installs handlers for SIGINT
// and SIGTERM while it runs (they only set a flag).
#pragma once

#include "app/CommandLine.h"

#include <cstdio>

namespace nd {

// Runs the command: builds the graph, binds the offline device (rate, block size, output
// channels, capture from the input file), loads the sheet, applies the assignments and renders.
// Errors and the progress bar (only when err is a terminal) go to err, the --bench figures to
// out. SIGINT or SIGTERM ends the render after the chunk in progress, with a complete file of
// what was rendered. Returns the exit status: 0; 1 when a file cannot be read or written, or a
// sound file the sheet plays cannot be opened (unless options.allowMissing); 2 when an
// assignment does not fit the graph or the output is a file the render reads; 128 + the signal's
// number when a signal stopped it.
int RunRenderCommand(const RenderOptions& options, std::FILE* out, std::FILE* err);

} // namespace nd
