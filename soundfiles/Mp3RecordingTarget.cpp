/*
 * Adapts the recorder's interleaved 32-bit frames to the coder's encoder stream. Each Write clamps
 * the chunk, splits it into the two 16-bit buffers sized once in the constructor, and encodes
 * them. Finish closes the coder and turns a failed close into a wave error code.
 */
#include "soundfiles/Mp3RecordingTarget.h"

#include "soundfiles/PcmPacking.h"
#include "soundfiles/TzmDXLameCoder.h"
#include "soundfiles/WaveErrors.h"

#include <algorithm>

namespace nd {

Mp3RecordingTarget::Mp3RecordingTarget(TzmDXLameCoder& coder, int channels, int maxFramesPerWrite)
    : coder_(coder)
    , channels_(std::clamp(channels, 1, 2))
    , maxFrames_(std::max(maxFramesPerWrite, 1))
    , left_(std::make_unique<std::int16_t[]>(static_cast<std::size_t>(maxFrames_)))
    , right_(std::make_unique<std::int16_t[]>(static_cast<std::size_t>(maxFrames_)))
{
}

void Mp3RecordingTarget::Write(const std::int32_t* interleaved, int frames)
{
    // A count above maxFrames_ would run past left_ and right_; a negative count becomes 0.
    frames = std::clamp(frames, 0, maxFrames_);
    SplitPcm16({ interleaved, static_cast<std::size_t>(frames) * channels_ }, channels_,
        left_.get(), right_.get());
    // Mono hands the coder no right channel, so right_ is allocated but not passed on.
    coder_.EncodeChunk(left_.get(), channels_ == 2 ? right_.get() : nullptr, frames);
}

std::uint32_t Mp3RecordingTarget::Finish() noexcept
{
    return coder_.Close() ? 0u : static_cast<std::uint32_t>(kWaveErrorWriteFailed);
}

std::int64_t Mp3RecordingTarget::Frames() const { return coder_.EncodedFrames(); }

} // namespace nd
