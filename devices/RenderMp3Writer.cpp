/*
 * Opens an MP3 file through the encoder library loaded at run time and the recorder's coder, then
 * feeds rendered blocks to an Mp3RecordingTarget in chunks of at most kFramesPerChunk frames. The
 * coder is opened before the target is made. The target, which is built on the coder, is finished
 * and released before the coder goes. A null target_ marks a closed file, so Append and Finish
 * after Finish throw and the destructor does nothing more.
 */
#include "devices/RenderMp3Writer.h"

#include "engine/Stream.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/Mp3RecordingTarget.h"
#include "soundfiles/TzmDXLameCoder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace nd {
namespace {

    // Frames handed to the encoder at once: its output buffer is sized for this many.
    constexpr int kFramesPerChunk = 4096;

} // namespace

RenderMp3Writer::RenderMp3Writer(const std::string& path, int channels, std::uint32_t rate)
    : path_(path)
    , channels_(channels)
    , coder_(std::make_unique<TzmDXLameCoder>())
{
    if (channels < 1 || channels > kMp3MaxChannels)
        throw std::runtime_error(path + ": MP3 holds 1 or 2 channels");
    std::string why;
    std::shared_ptr<const LameApi> api = LameLoadDLL(&why);
    if (!api)
        throw std::runtime_error(path + ": no MP3 encoder: " + why);
    coder_->SetSampleRate(static_cast<std::int32_t>(rate));
    coder_->SetWriteVBRHeader(true);
    if (!coder_->Open(std::move(api), path, channels, kFramesPerChunk, why))
        throw std::runtime_error(path + ": " + why);
    target_ = std::make_unique<Mp3RecordingTarget>(*coder_, channels, kFramesPerChunk);
}

RenderMp3Writer::~RenderMp3Writer()
{
    if (target_)
        target_->Finish();
}

std::int64_t RenderMp3Writer::MaxFrames() const
{
    return std::numeric_limits<std::int64_t>::max() / 2; // a stream of frames has no count
}

void RenderMp3Writer::Append(std::span<const std::int32_t> interleaved)
{
    if (!target_)
        throw std::runtime_error(path_ + ": the file is closed");
    // The chunk is counted in samples: with 2 channels it is 8192, so a block of 10000 stereo
    // frames goes out as 4096, 4096 and 1808 frames.
    const std::size_t chunk = static_cast<std::size_t>(kFramesPerChunk) * channels_;
    try {
        for (std::size_t first = 0; first < interleaved.size(); first += chunk) {
            const std::size_t samples = std::min(chunk, interleaved.size() - first);
            target_->Write(interleaved.data() + first, static_cast<int>(samples / channels_));
        }
    } catch (const StreamError& e) {
        throw std::runtime_error(path_ + ": " + e.what());
    }
}

void RenderMp3Writer::Finish()
{
    if (!target_)
        throw std::runtime_error(path_ + ": the file is closed");
    // The target is dropped even when finishing failed, so the file counts as closed either way.
    const std::uint32_t failure = target_->Finish();
    target_.reset();
    if (failure != 0)
        throw std::runtime_error(path_ + ": the last MP3 frames could not be written");
}

} // namespace nd
