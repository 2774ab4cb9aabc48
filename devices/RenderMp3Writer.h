// RenderMp3Writer: writes rendered blocks (32-bit integers on the 16-bit scale) into an MP3
// file through the recorder's MP3 path (the encoder library loaded at run time, the recorder's
// coder and its MP3 recording target), at the coder's default bit rate, with the encoder's
// information frame so that players know the exact length.
// Thread: any one thread at a time (never the audio thread); file I/O, may allocate.
#pragma once

#include "devices/RenderOutputFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace nd {

class Mp3RecordingTarget;
class TzmDXLameCoder;

// MP3 holds one or two channels.
inline constexpr int kMp3MaxChannels = 2;

class RenderMp3Writer final : public RenderOutputFile {
public:
    // Creates path (replacing any file there) for 1 or 2 channels. Throws std::runtime_error
    // naming the file and why (no encoder library, a rate it refuses, a file it cannot create).
    RenderMp3Writer(const std::string& path, int channels, std::uint32_t rate);
    // Finishes a file that was not finished, so it holds what was written.
    ~RenderMp3Writer() override;
    RenderMp3Writer(const RenderMp3Writer&) = delete;
    RenderMp3Writer& operator=(const RenderMp3Writer&) = delete;

    int Channels() const override { return channels_; }
    std::int64_t MaxFrames() const override;
    void Append(std::span<const std::int32_t> interleaved) override;
    void Finish() override;

private:
    std::string path_;
    int channels_;
    std::unique_ptr<TzmDXLameCoder> coder_;
    std::unique_ptr<Mp3RecordingTarget> target_;
};

} // namespace nd
