/*
 * Writes rendered blocks straight into a wave file. The constructor creates the file with a header
 * for zero frames, and each Append converts a block to the chosen sample layout, writes it and
 * counts its frames in info_. Finish or the destructor then rewrites the header for that count and
 * closes. A null info_.Stream marks a closed file.
 */
#include "devices/RenderWaveWriter.h"

#include "engine/SampleConversion.h"
#include "soundfiles/PcmPacking.h"
#include "soundfiles/WaveFile.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace nd {
namespace {

    // The size of the plain wave header, counted against the 32-bit size limit in MaxFrames.
    constexpr std::int64_t kHeaderBytes = 44;

    int BytesPerSample(RenderSampleFormat format)
    {
        switch (format) {
        case RenderSampleFormat::Pcm16:
            return 2;
        case RenderSampleFormat::Pcm24:
            return 3;
        case RenderSampleFormat::Pcm32:
        case RenderSampleFormat::Float32:
            return 4;
        }
        return 2;
    }

    std::runtime_error WaveFailure(const std::string& path, const TWaveFileInfo& info)
    {
        return std::runtime_error(WaveErrorMessage(info.ErrorCode, path));
    }

} // namespace

RenderWaveWriter::RenderWaveWriter(
    const std::string& path, int channels, std::uint32_t rate, RenderSampleFormat format)
    : path_(path)
    , format_(format)
    , bytesPerSample_(BytesPerSample(format))
{
    info_.Format.Channels = static_cast<std::uint16_t>(channels);
    info_.Format.SampleRate = rate;
    info_.FrameCount = 0;
    bool created;
    if (format == RenderSampleFormat::Float32) {
        created = WaveCreateFloat(path, info_);
    } else {
        info_.Format.BitsPerSample = static_cast<std::uint16_t>(bytesPerSample_ * 8);
        created = WaveCreate(path, info_, false);
    }
    if (!created)
        throw WaveFailure(path, info_);
}

RenderWaveWriter::~RenderWaveWriter()
{
    if (info_.Stream) {
        WaveUpdateHeader(info_);
        WaveClose(info_);
    }
}

std::int64_t RenderWaveWriter::MaxFrames() const
{
    const std::int64_t bytesPerFrame = std::int64_t { info_.Format.Channels } * bytesPerSample_;
    // Stereo 24-bit (6 bytes a frame) gives (2147483647 - 44) / 6 = 357913933 frames.
    return (std::numeric_limits<std::int32_t>::max() - kHeaderBytes) / bytesPerFrame;
}

void RenderWaveWriter::Append(std::span<const std::int32_t> interleaved)
{
    if (!info_.Stream)
        throw std::runtime_error(path_ + ": the file is closed");
    const std::size_t channels = info_.Format.Channels;
    const std::int64_t frames = static_cast<std::int64_t>(interleaved.size() / channels);
    // The check comes before any byte is written, so a block that would overrun leaves the file as
    // it was.
    if (info_.FrameCount + frames > MaxFrames())
        throw std::runtime_error(path_ + ": too long for a wave file");
    bytes_.resize(interleaved.size() * static_cast<std::size_t>(bytesPerSample_));
    if (format_ == RenderSampleFormat::Float32) {
        std::uint8_t* out = bytes_.data();
        for (std::int32_t sample : interleaved) {
            const float f = SampleToFloat(sample);
            std::memcpy(out, &f, sizeof f);
            out += sizeof f;
        }
    } else {
        PackWaveSamples(interleaved, bytesPerSample_, true, bytes_.data());
    }
    try {
        info_.Stream->Write(bytes_.data(), bytes_.size());
    } catch (const StreamError& e) {
        // Closing on a failed write makes every later Append or Finish throw "the file is closed";
        // the frame count is not advanced for the lost block.
        WaveClose(info_);
        throw std::runtime_error(path_ + ": " + e.what());
    }
    info_.FrameCount += static_cast<std::int32_t>(frames);
}

void RenderWaveWriter::Finish()
{
    if (!info_.Stream)
        throw std::runtime_error(path_ + ": the file is closed");
    const bool updated = WaveUpdateHeader(info_);
    // The file is closed whether or not the header could be rewritten, so a failure still leaves
    // no open stream.
    WaveClose(info_);
    if (!updated)
        throw WaveFailure(path_, info_);
}

} // namespace nd
