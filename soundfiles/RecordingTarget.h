// What a recording writes to: a wave file or an MP3 stream. The recorder's writer thread hands
// it interleaved graph frames and finishes it when the recording ends.
// Thread: created on the GUI thread; then used by the writer thread only (does file I/O, no
// allocation per write).
#pragma once

#include <cstdint>

namespace nd {

class RecordingTarget {
public:
    virtual ~RecordingTarget() = default;
    // The most frames one Write takes.
    virtual int MaxFramesPerWrite() const = 0;
    // Converts and writes frames interleaved frames. Throws StreamError when the file cannot
    // take them; the frames counted so far stay valid.
    virtual void Write(const std::int32_t* interleaved, int frames) = 0;
    // Makes the file complete (header, last encoder frames) and closes it. Answers 0 or the wave
    // error code of the failure.
    virtual std::uint32_t Finish() noexcept = 0;
    // Frames the file holds: those written by this recording and those it continues.
    virtual std::int64_t Frames() const = 0;
};

} // namespace nd
