// TraceLog: the plain-text trace file "nbllog.txt" that a user sends in with a bug report.
// Units trace the entry and exit of their important operations and values; while the log is
// off a trace costs one atomic load.
// Thread: GUI and MIDI threads; a lock serialises the writes. The audio thread never traces.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

namespace nd {

enum class TraceKind { NextCall, StartProc, EndProc, Code, Value, Separator, Version };

// Local date and time of a trace entry.
struct TraceTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using TraceClock = std::function<TraceTime()>;

class TraceLog {
public:
    static constexpr std::string_view kFileName = "nbllog.txt";

    // clock gives the time stamps; empty means the local wall clock.
    explicit TraceLog(TraceClock clock = {});
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Starts a new trace file at file (replacing an older one) and writes its heading; false
    // when the file cannot be created, and the log stays off.
    bool Enable(const std::filesystem::path& file);
    // Enable at kFileName in the per-user data folder, creating the folder.
    bool EnableInUserDataFolder();
    void Disable();
    bool IsActive() const { return active_.load(std::memory_order_acquire); }

    // One entry: time, unit (padded to 20 characters), the 10-character kind and text.
    void Trace(std::string_view unit, TraceKind kind, std::string_view text);

private:
    void WriteLine(std::string_view line);

    TraceClock clock_;
    std::atomic<bool> active_ { false };
    std::mutex lock_;
    std::FILE* file_ = nullptr;
};

// The 10-character name of a kind as it appears in the file ("Start Proc", "Value     ").
std::string_view TraceKindText(TraceKind kind);

// The program's trace log.
TraceLog& ProgramTraceLog();

} // namespace nd
