// RenderWaveWriter: writes rendered blocks (32-bit integers on the 16-bit scale) into a wave
// file as they come, 16-bit with the sound cards' clipping or 32-bit float without clipping.
// Thread: GUI (or any one thread at a time, never the audio thread); file I/O, may allocate.
#pragma once

#include "soundfiles/TWaveFileInfo.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nd {

enum class RenderSampleFormat { Pcm16, Float32 };

class RenderWaveWriter {
public:
    // Creates path (replacing any file there). Throws std::runtime_error naming the file and why.
    RenderWaveWriter(
        const std::string& path, int channels, std::uint32_t rate, RenderSampleFormat format);
    // Closes a file that was not finished; its header then describes what was written.
    ~RenderWaveWriter();
    RenderWaveWriter(const RenderWaveWriter&) = delete;
    RenderWaveWriter& operator=(const RenderWaveWriter&) = delete;

    // The largest number of frames a wave file of this layout can hold.
    std::int64_t MaxFrames() const;
    // Appends interleaved frames (whole frames). Throws std::runtime_error naming the file.
    void Append(std::span<const std::int32_t> interleaved);
    // Rewrites the header for the frames written and closes. Throws std::runtime_error.
    void Finish();

private:
    std::string path_;
    RenderSampleFormat format_;
    TWaveFileInfo info_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace nd
