// The read-ahead of one file player: the PCM frames its disk thread decoded for one request
// (a generation: one press of play, one change of the window), in the order they are to be
// played, and beside them the segments that say which file frames they are and where the
// stream ends.
// Thread: built and filled by the disk thread (may allocate); the audio thread consumes the two
// rings (lock-free, no allocation); the GUI thread only reads fill levels under the reader's lock.
#pragma once

#include "engine/SpscRing.h"

#include <atomic>
#include <cstdint>

namespace nd {

// A run of frames in the data ring.
struct FileInSegment {
    std::int64_t startFrame = 0; // file frame of the first frame
    std::int64_t wrapStart = 0; // with wrapFrames: the frames count on from here after a wrap
    std::int32_t frames = 0; // frames of the run (0 for the end mark)
    std::int32_t wrapFrames = 0; // a memory loop: positions wrap within wrapFrames; 0 = linear
    bool end = false; // nothing follows: the window was played to its stop without looping

    // File frame of frame k of the run.
    std::int64_t FrameAt(std::int64_t k) const
    {
        if (wrapFrames <= 0)
            return startFrame + k;
        return wrapStart + (startFrame - wrapStart + k) % wrapFrames;
    }
};

struct FileInStream {
    FileInStream(std::uint64_t generation, bool alignToPlayPosition, std::size_t dataBytes,
        std::size_t segmentCount)
        : generation(generation)
        , alignToPlayPosition(alignToPlayPosition)
        , data(dataBytes)
        , segments(segmentCount)
    {
    }

    const std::uint64_t generation;
    // The stream goes on from where the previous one plays: the audio thread skips what it
    // already played of it when it switches over.
    const bool alignToPlayPosition;
    // Consumed through the const view the audio thread is handed.
    mutable SpscRing<std::uint8_t> data;
    mutable SpscRing<FileInSegment> segments;
    // Set by the disk thread once the end mark is written or reading failed: nothing more comes.
    std::atomic<bool> finished { false };
    // Set by the disk thread once the audio thread can see the stream.
    std::atomic<bool> published { false };
};

} // namespace nd
