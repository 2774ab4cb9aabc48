// A recording into a wave file created (or continued) by WaveCreate: frames are packed at the
// file's own bit depth and counted in its FrameCount; finishing rewrites the header.
// Thread: created on the GUI thread; then the writer thread only.
#pragma once

#include "soundfiles/RecordingTarget.h"
#include "soundfiles/TWaveFileInfo.h"

#include <memory>

namespace nd {

class WaveRecordingTarget final : public RecordingTarget {
public:
    // info is an open record from WaveCreate. Allocates the block buffer.
    WaveRecordingTarget(TWaveFileInfo info, bool shift8Bit, int maxFramesPerWrite);

    int MaxFramesPerWrite() const override { return maxFrames_; }
    void Write(const std::int32_t* interleaved, int frames) override;
    std::uint32_t Finish() noexcept override;
    std::int64_t Frames() const override { return wave_.FrameCount; }

private:
    TWaveFileInfo wave_;
    bool shift8Bit_;
    int maxFrames_;
    std::unique_ptr<std::uint8_t[]> blockBuffer_; // one write at the file's bit depth
};

} // namespace nd
