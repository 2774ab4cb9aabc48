// RenderWaveWriter: writes rendered blocks (32-bit integers on the 16-bit scale) into a wave
// file as they come: integer PCM of 16, 24 or 32 bits with the sound cards' clipping (the wider
// formats carry the 16-bit value in their top bits), or 32-bit float without clipping.
// Thread: GUI (or any one thread at a time, never the audio thread); file I/O, may allocate.
#pragma once

#include "devices/RenderOutputFile.h"
#include "soundfiles/TWaveFileInfo.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nd {

enum class RenderSampleFormat { Pcm16, Pcm24, Pcm32, Float32 };

class RenderWaveWriter final : public RenderOutputFile {
public:
    // Creates path (replacing any file there). Throws std::runtime_error naming the file and why.
    RenderWaveWriter(
        const std::string& path, int channels, std::uint32_t rate, RenderSampleFormat format);
    // Closes a file that was not finished; its header then describes what was written.
    ~RenderWaveWriter() override;
    RenderWaveWriter(const RenderWaveWriter&) = delete;
    RenderWaveWriter& operator=(const RenderWaveWriter&) = delete;

    int Channels() const override { return info_.Format.Channels; }
    // The largest number of frames a wave file of this layout can hold.
    std::int64_t MaxFrames() const override;
    void Append(std::span<const std::int32_t> interleaved) override;
    // Rewrites the header for the frames written and closes.
    void Finish() override;

private:
    std::string path_;
    RenderSampleFormat format_;
    int bytesPerSample_;
    TWaveFileInfo info_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace nd
