/*
 * Keeps a file player's window inside the file when its start or stop moves. It also works out the
 * size of a loop held in memory and the playback position after a change. Every incoming frame is
 * first pulled near the file, then clamped into range.
 */
#include "soundfiles/FileInWindow.h"

#include <algorithm>

namespace nd {
namespace {

    // min(hi, max(lo, v)): hi wins when lo > hi.
    std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi)
    {
        // For example, Clamp(5, 3, 1) gives 1.
        return std::min(hi, std::max(lo, v));
    }

    // Frames far outside the file act like the nearest frame just outside it; this keeps the
    // arithmetic below away from overflow for any value a sheet may hold.
    std::int64_t Near(std::int64_t frame, std::int64_t length)
    {
        // For a 1000-frame file, -50 becomes -1 and 5000 becomes 1001.
        return Clamp(frame, -1, std::max<std::int64_t>(length, 0) + 1);
    }

} // namespace

FileInWindow MoveWindowStart(
    FileInWindow window, std::int64_t frame, std::int64_t length, bool lockLength) noexcept
{
    frame = Near(frame, length);
    FileInWindow w;
    if (lockLength) {
        // The window keeps its length d: window 100..300 in a 1000-frame file moved to 900 gives
        // start Clamp(900, 0, 800) = 800 and stop 1000.
        const std::int64_t d = window.stop - window.start;
        w.start = Clamp(frame, 0, length - d);
        w.stop = Clamp(w.start + d, w.start, length);
    } else {
        w.start = frame;
        w.stop = Clamp(window.stop, frame, length);
    }
    // This keeps start below stop and never negative; for an empty file (stop 0) the start becomes
    // 0.
    w.start = std::max<std::int64_t>(Clamp(w.start, 0, w.stop - 1), 0);
    return w;
}

FileInWindow MoveWindowStop(
    FileInWindow window, std::int64_t frame, std::int64_t length, bool lockLength) noexcept
{
    frame = Near(frame, length);
    FileInWindow w;
    if (lockLength) {
        const std::int64_t d = window.stop - window.start;
        w.stop = Clamp(frame, d + 1, length);
        w.start = std::max<std::int64_t>(Clamp(w.stop - d, 0, w.stop - 1), 0);
    } else {
        w.start = std::max<std::int64_t>(Clamp(window.start, 0, frame - 1), 0);
        w.stop = Clamp(frame, w.start + 1, length);
    }
    return w;
}

std::int64_t MemoryLoopFrames(
    FileInWindow window, bool looping, std::int64_t loopBufferFrames) noexcept
{
    const std::int64_t frames = window.stop - window.start;
    // For example, a looping window of 2 frames with a 4096-frame loop buffer plays 4 frames from
    // memory.
    if (!looping || frames >= loopBufferFrames)
        return 0;
    return std::max(frames, kMinMemoryLoopFrames);
}

std::int64_t PositionAfterWindowChange(
    std::int64_t position, FileInWindow window, bool keepInWindow) noexcept
{
    // A position equal to the stop is kept, even with keepInWindow.
    if (position < window.start || (keepInWindow && position > window.stop))
        return window.start;
    return position;
}

} // namespace nd
