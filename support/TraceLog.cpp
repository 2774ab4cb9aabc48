/*
 * Writes a readable trace file. Enable opens the file and writes a header, Trace formats a
 * time-stamped, padded line and appends it under the mutex, and Disable closes the file. An atomic
 * flag lets Trace return without locking while tracing is off. The clock can be passed in and
 * defaults to local time, and ProgramTraceLog returns a process-wide instance made on first use.
 */
#include "support/TraceLog.h"

#include "support/DataFolders.h"

#include <ctime>
#include <string>

namespace nd {
namespace {

    TraceTime LocalNow()
    {
        const std::time_t now = std::time(nullptr);
        std::tm t {};
        localtime_r(&now, &t);
        // struct tm counts years from 1900 and months from 0, hence the offsets.
        return { t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec };
    }

    std::string TwoDigits(int n)
    {
        // Keeps the last two decimal digits: 7 gives "07" and 123 gives "23".
        return { static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10) };
    }

    // An entry is one line, whatever the text holds.
    std::string OneLine(std::string_view text)
    {
        std::string line(text);
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        return line;
    }

} // namespace

// Each label is ten characters wide so the text column lines up; an unknown value gets ten blanks.
std::string_view TraceKindText(TraceKind kind)
{
    switch (kind) {
    case TraceKind::NextCall:
        return "Next Call ";
    case TraceKind::StartProc:
        return "Start Proc";
    case TraceKind::EndProc:
        return "End Proc  ";
    case TraceKind::Code:
        return "Code      ";
    case TraceKind::Value:
        return "Value     ";
    case TraceKind::Separator:
        return "----------";
    case TraceKind::Version:
        return "Version   ";
    }
    return "          ";
}

TraceLog::TraceLog(TraceClock clock)
    : clock_(clock ? std::move(clock) : TraceClock(LocalNow))
{
}

TraceLog::~TraceLog() { Disable(); }

bool TraceLog::Enable(const std::filesystem::path& file)
{
    std::lock_guard lock(lock_);
    if (file_)
        std::fclose(file_);
    // The flag is cleared before the file is swapped so that Trace calls return early. A failed
    // open leaves tracing off with no file.
    active_.store(false, std::memory_order_release);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_)
        return false;
    const TraceTime t = clock_();
    WriteLine(std::string(80, '-'));
    WriteLine("Please send this file to the Nimbulo-Dovo support.");
    WriteLine("");
    WriteLine(
        "zmBugTrace " + std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day));
    // The flag is set only after the header is written, so trace lines follow the header.
    active_.store(true, std::memory_order_release);
    return true;
}

bool TraceLog::EnableInUserDataFolder()
{
    const std::filesystem::path folder = CreateUserDataFolder();
    // An empty folder means it could not be made; Enable is then not called and tracing stays as
    // it was.
    return !folder.empty() && Enable(folder / kFileName);
}

void TraceLog::Disable()
{
    std::lock_guard lock(lock_);
    active_.store(false, std::memory_order_release);
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void TraceLog::Trace(std::string_view unit, TraceKind kind, std::string_view text)
{
    // This check is unlocked, so the file is checked again under the lock, since Disable may run
    // in between.
    if (!IsActive())
        return;
    const TraceTime t = clock_();
    std::string line = TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second)
        + "     " + std::string(unit);
    // Pads the unit to 20 characters; a longer unit is kept whole and pushes the later columns to
    // the right.
    if (unit.size() < 20)
        line.append(20 - unit.size(), ' ');
    line += ' ';
    line += TraceKindText(kind);
    line += "     ";
    line += OneLine(text);

    std::lock_guard lock(lock_);
    if (!file_)
        return;
    // Start and end markers bracket procedure entries in the file.
    if (kind == TraceKind::StartProc)
        WriteLine("------>");
    WriteLine(line);
    if (kind == TraceKind::EndProc)
        WriteLine("<--");
}

void TraceLog::WriteLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // A trace is read after a crash: every line must have reached the file.
    std::fflush(file_);
}

TraceLog& ProgramTraceLog()
{
    // Built on first use; its destructor closes the file at program exit.
    static TraceLog log;
    return log;
}

} // namespace nd
