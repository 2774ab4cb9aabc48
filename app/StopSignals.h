// StopSignals: while a headless command runs, SIGINT and SIGTERM ask it to stop instead of
// killing the process, so it can end what it is doing cleanly (close a device, finish a file).
// Thread: construction, destruction and the queries on the GUI thread; the handler only stores
// into a lock-free atomic.
#pragma once

namespace nd {

class StopSignals {
public:
    // Installs the handlers and clears an earlier request; the previous handlers come back on
    // destruction. One instance at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal asked to stop since construction.
    bool Requested() const;
    // The number of the first signal that asked (SIGINT or SIGTERM); 0 while none did.
    int Signal() const;
    // The shell's exit status for a command ended by that signal: 128 + its number.
    int ExitStatus() const { return 128 + Signal(); }
};

} // namespace nd
