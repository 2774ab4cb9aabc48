// RenderOutputFile: what a render writes its blocks into (a wave, FLAC or MP3 file). Blocks are
// interleaved 32-bit integers on the 16-bit scale, as the offline device delivers them.
// Thread: any one thread at a time (never the audio thread); file I/O, may allocate.
#pragma once

#include <cstdint>
#include <span>

namespace nd {

class RenderOutputFile {
public:
    // A file that was not finished is closed so that it describes what was written.
    virtual ~RenderOutputFile() = default;
    // The channels one frame of Append holds.
    virtual int Channels() const = 0;
    // The largest number of frames the file can hold.
    virtual std::int64_t MaxFrames() const = 0;
    // Appends interleaved frames (whole frames). Throws std::runtime_error naming the file.
    virtual void Append(std::span<const std::int32_t> interleaved) = 0;
    // Completes the file (header, last encoded frames) and closes it. Throws std::runtime_error.
    virtual void Finish() = 0;
};

} // namespace nd
