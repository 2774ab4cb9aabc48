// The "--play" command: the whole program graph live on a sound device, without a window, until
// the time is up or SIGINT/SIGTERM arrives.
// Thread: GUI (the program's main thread); may allocate and block. Installs handlers for SIGINT
// and SIGTERM while it runs (they only set a flag).
#pragma once

#include "app/CommandLine.h"

#include <cstdio>

namespace nd {

// Runs the command: builds the graph on the chosen device, loads the sheet, applies the
// assignments, starts the device (and the run of a load list, a line on out for every sheet it
// loads) and runs the GUI thread's posted calls (the graphics timer's
// ticks, the devices' reports) until the time is up or a signal asks to stop; then stops the
// device. Nothing is saved. One line on out when playing starts (device, rate, block size) and
// two when it stops (why, then the trouble counts and block times); errors on err (the devices'
// own reports arrive there through the dialogs), and a line there whenever the device had
// trouble (skipped cycles, xruns, device errors; at most one a second).
// Returns the exit status: 0 when it played and stopped as asked (interrupted included); 1 when
// the sheet or load list cannot be read or the device is unknown, does not start or is lost
// while playing; 2 for an assignment that does not fit the graph.
int RunPlayCommand(const PlayOptions& options, std::FILE* out, std::FILE* err);

} // namespace nd
