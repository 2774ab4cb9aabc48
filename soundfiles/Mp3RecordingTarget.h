// A recording into an MP3 file through an open encoder stream of the node's coder: frames are
// split into 16-bit channels and encoded; finishing flushes the encoder and closes the file.
// Thread: created on the GUI thread; then the writer thread only.
#pragma once

#include "soundfiles/RecordingTarget.h"

#include <memory>

namespace nd {

class TzmDXLameCoder;

class Mp3RecordingTarget final : public RecordingTarget {
public:
    // coder has been opened for channels (1 or 2) and maxFramesPerWrite frames per chunk.
    Mp3RecordingTarget(TzmDXLameCoder& coder, int channels, int maxFramesPerWrite);

    int MaxFramesPerWrite() const override { return maxFrames_; }
    void Write(const std::int32_t* interleaved, int frames) override;
    std::uint32_t Finish() noexcept override;
    std::int64_t Frames() const override;

private:
    TzmDXLameCoder& coder_;
    int channels_;
    int maxFrames_;
    std::unique_ptr<std::int16_t[]> left_;
    std::unique_ptr<std::int16_t[]> right_;
};

} // namespace nd
