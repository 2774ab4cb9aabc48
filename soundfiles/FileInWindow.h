// The played window of a file player: how moving its start or stop keeps it inside the file
// (optionally keeping the loop length), when a short loop plays from memory, and where playback
// goes on after the window changed.
// Thread: any; lock-free, no allocation.
#pragma once

#include <cstdint>

namespace nd {

struct FileInWindow {
    std::int64_t start = 0; // first frame played
    std::int64_t stop = 0; // frame after the last one played
    bool operator==(const FileInWindow&) const = default;
};

// Moves the start to frame within a file of length frames; with lockLength the window keeps its
// length and is pushed along instead. Afterwards 0 <= start < stop <= length whenever length > 0.
FileInWindow MoveWindowStart(
    FileInWindow window, std::int64_t frame, std::int64_t length, bool lockLength) noexcept;
// The same for the stop.
FileInWindow MoveWindowStop(
    FileInWindow window, std::int64_t frame, std::int64_t length, bool lockLength) noexcept;

// The smallest loop played from memory, in frames: shorter windows play this many frames.
inline constexpr std::int64_t kMinMemoryLoopFrames = 4;

// Frames of the loop held in memory for a looping window shorter than loopBufferFrames; 0 when
// the window streams from the file instead.
std::int64_t MemoryLoopFrames(
    FileInWindow window, bool looping, std::int64_t loopBufferFrames) noexcept;

// Where playback goes on when the window changed under a playing position: a position before
// the start goes to the start, and so does one after the stop with keepInWindow; any other is
// kept (one at or after the stop then ends or wraps at the next read).
std::int64_t PositionAfterWindowChange(
    std::int64_t position, FileInWindow window, bool keepInWindow) noexcept;

} // namespace nd
