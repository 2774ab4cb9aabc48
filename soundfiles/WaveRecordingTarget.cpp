/*
 * Streams interleaved 32-bit samples into an open wave record. Each Write packs at most maxFrames_
 * frames into one reused buffer at the file's sample width, writes it through the record's stream
 * and adds to FrameCount. Finish rewrites the header from that count and closes the file.
 */
#include "soundfiles/WaveRecordingTarget.h"

#include "soundfiles/PcmPacking.h"
#include "soundfiles/WaveFile.h"

#include <algorithm>

namespace nd {

WaveRecordingTarget::WaveRecordingTarget(TWaveFileInfo info, bool shift8Bit, int maxFramesPerWrite)
    : wave_(std::move(info))
    , shift8Bit_(shift8Bit)
    , maxFrames_(std::max(maxFramesPerWrite, 1))
    , blockBuffer_(std::make_unique<std::uint8_t[]>(
          static_cast<std::size_t>(wave_.Format.BlockAlign) * static_cast<std::size_t>(maxFrames_)))
{
}

void WaveRecordingTarget::Write(const std::int32_t* interleaved, int frames)
{
    // The buffer holds BlockAlign times maxFrames_ bytes, so a longer write is cut to maxFrames_
    // frames. For example, stereo 16-bit with 512 frames holds 2048 bytes.
    frames = std::clamp(frames, 0, maxFrames_);
    const int channels = wave_.Format.Channels;
    PackWaveSamples({ interleaved, static_cast<std::size_t>(frames) * channels },
        wave_.Format.BitsPerSample / 8, shift8Bit_, blockBuffer_.get());
    wave_.Stream->Write(
        blockBuffer_.get(), static_cast<std::size_t>(frames) * wave_.Format.BlockAlign);
    wave_.FrameCount += frames;
}

std::uint32_t WaveRecordingTarget::Finish() noexcept
{
    if (!wave_.Stream)
        return 0;
    const bool updated = WaveUpdateHeader(wave_);
    WaveClose(wave_);
    // Zero means success; otherwise the record's error code is returned.
    return updated ? 0 : wave_.ErrorCode;
}

} // namespace nd
