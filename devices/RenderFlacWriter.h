// RenderFlacWriter: writes rendered blocks (32-bit integers on the 16-bit scale) into a FLAC
// file through FFmpeg's encoder, 16-bit with the sound cards' clipping: lossless for what a
// 16-bit wave file of the render would hold.
// Thread: any one thread at a time (never the audio thread); file I/O, may allocate.
#pragma once

#include "devices/RenderOutputFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace nd {

// FLAC holds at most this many channels.
inline constexpr int kFlacMaxChannels = 8;

class RenderFlacWriter final : public RenderOutputFile {
public:
    // Creates path (replacing any file there) for 1 .. kFlacMaxChannels channels. Throws
    // std::runtime_error naming the file and why.
    RenderFlacWriter(const std::string& path, int channels, std::uint32_t rate);
    // Finishes a file that was not finished, so it holds what was written.
    ~RenderFlacWriter() override;
    RenderFlacWriter(const RenderFlacWriter&) = delete;
    RenderFlacWriter& operator=(const RenderFlacWriter&) = delete;

    int Channels() const override { return channels_; }
    std::int64_t MaxFrames() const override;
    void Append(std::span<const std::int32_t> interleaved) override;
    void Finish() override;

private:
    struct Encoder;

    // Encodes pending_ in the encoder's frame size; the last, shorter frame only when flushing.
    void EncodePending(bool flush);
    void DrainPackets();
    void Close() noexcept;

    std::string path_;
    int channels_;
    std::unique_ptr<Encoder> encoder_;
    std::vector<std::int16_t> pending_; // interleaved samples not yet encoded
    std::int64_t framesEncoded_ = 0;
};

} // namespace nd
