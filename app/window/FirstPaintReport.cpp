/*
 * Times how long the window takes to first appear, in a test-only mode switched on by an
 * environment variable. In that mode the constructor installs the object as the window's event
 * filter. On the first paint event it queues a zero-delay call. That call reads the process's
 * start time and CPU ticks from /proc/self/stat and the boot-time clock. It then prints both
 * durations to out, flushes, and closes the window.
 */
#include "app/window/FirstPaintReport.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace nd {
namespace FirstPaintReportFile {

    // Any non-empty value switches the report on; Asked() and the constructor both test it.
    constexpr const char* kAskingVariable = "ND_FIRST_PAINT_THEN_CLOSE";
    // The fields of /proc/self/stat by their numbers (from 1); the second, the command name, may
    // hold spaces and ends at the last ')', so counting starts after it at field 3.
    constexpr std::size_t kFirstFieldAfterName = 3;
    constexpr std::size_t kUserTimeField = 14; // clock ticks
    constexpr std::size_t kSystemTimeField = 15;
    constexpr std::size_t kStartTimeField = 22; // clock ticks after boot

    struct ProcessTimes {
        // -1 marks a time that could not be read; it is printed as -1.00 when /proc or the clock
        // fails.
        double sinceStart = -1.0;
        double processor = -1.0;
    };

    ProcessTimes ReadProcessTimes()
    {
        std::ifstream in("/proc/self/stat");
        const std::string stat(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            return {};
        std::istringstream words(stat.substr(nameEnd + 1));
        // Three zero placeholders make the vector index equal the field number, so the first word
        // after ')' (field 3) lands at index 3.
        std::vector<unsigned long long> fields(kFirstFieldAfterName, 0);
        std::string word;
        // Reading stops once field 22 is in (size 23); a shorter stat leaves the size at 22 or
        // less and both times unknown.
        while (fields.size() <= kStartTimeField && words >> word)
            fields.push_back(std::strtoull(word.c_str(), nullptr, 10));
        timespec now {};
        // CLOCK_BOOTTIME counts from boot, the same base as the start-time field, so the two can
        // be subtracted.
        if (fields.size() <= kStartTimeField || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
            return {};
        // With 100 ticks per second a tick is 0.01 s: a start field of 12345 is 123.45 s after
        // boot, so a clock of 130.00 s gives 6.55 s since start.
        const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        ProcessTimes times;
        times.sinceStart = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9
            - static_cast<double>(fields[kStartTimeField]) * tick;
        times.processor
            = static_cast<double>(fields[kUserTimeField] + fields[kSystemTimeField]) * tick;
        return times;
    }

} // namespace FirstPaintReportFile

using namespace FirstPaintReportFile;

bool FirstPaintReport::Asked() { return !qEnvironmentVariableIsEmpty(kAskingVariable); }

FirstPaintReport::FirstPaintReport(QWidget& window, std::FILE* out)
    : window_(window)
    , out_(out)
{
    if (Asked())
        window_.installEventFilter(this);
}

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    // painted_ makes only the first paint report; later paints pass straight through.
    if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Queued behind the paint: the window and all its controls are drawn by then.
        QTimer::singleShot(0, this, [this] {
            const ProcessTimes times = ReadProcessTimes();
            std::fprintf(out_,
                "nimbulodovo: the main window was first painted %.2f s after the start (%.2f s "
                "of processor time)\n",
                times.sinceStart, times.processor);
            std::fflush(out_);
            window_.close();
        });
    }
    // The paint is never swallowed, so the window still draws.
    return QObject::eventFilter(watched, event);
}

} // namespace nd
