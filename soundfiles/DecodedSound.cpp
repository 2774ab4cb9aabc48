/*
 * Decodes a whole sound file into interleaved 16-bit samples through the audio file reader, and
 * resamples such a sound in memory with swresample. DecodeSoundFile reads fixed-size blocks until
 * the reader delivers nothing. ResampleSound widens the samples to doubles, converts them in one
 * call plus a flush, then rounds them back to integers and trims the result to the original
 * duration. Check turns any negative library result into EAudioReadError.
 */
#include "soundfiles/DecodedSound.h"

#include "engine/Numbers.h"
#include "soundfiles/FfmpegHandles.h"
#include "soundfiles/TzmDXAudioFileReader.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <memory>

namespace nd {
namespace {

    void Check(int result)
    {
        if (result < 0) {
            // Negative results are FFmpeg error codes; av_strerror writes their text into the
            // zeroed buffer, and that text becomes the exception message.
            char text[AV_ERROR_MAX_STRING_SIZE] {};
            av_strerror(result, text, sizeof text);
            throw EAudioReadError(result, text);
        }
    }

    // Frames the reader delivers per call.
    constexpr std::uint32_t kReadFrames = 4096;

} // namespace

DecodedSound DecodeSoundFile(const std::string& fileName)
{
    TzmDXAudioFileReader reader(fileName);
    DecodedSound sound;
    sound.channels = reader.Format().Channels;
    sound.rate = static_cast<int>(reader.Format().SampleRate);
    sound.samples.reserve(static_cast<std::size_t>(reader.Length()) * sound.channels);
    // The block holds kReadFrames whole frames: for stereo, 4096 × 2 = 8192 samples.
    std::vector<std::int16_t> block(static_cast<std::size_t>(kReadFrames) * sound.channels);
    for (;;) {
        // Read takes and returns a byte count, and the loop ends only when it returns 0, so a
        // short last block is still appended.
        const std::uint32_t bytes = reader.Read(
            block.data(), static_cast<std::uint32_t>(block.size() * sizeof(std::int16_t)));
        if (bytes == 0)
            break;
        const std::size_t samples = bytes / sizeof(std::int16_t);
        // Only the samples delivered this time are appended, so samples left over from an earlier,
        // fuller block are never added.
        sound.samples.insert(sound.samples.end(), block.begin(),
            block.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    return sound;
}

void ResampleSound(DecodedSound& sound, int rate)
{
    // A sound with no channels is left alone because the frame count below divides by the channel
    // count.
    if (sound.rate == rate || sound.channels <= 0)
        return;
    AVChannelLayout layout {};
    av_channel_layout_default(&layout, sound.channels);
    SwrContext* made = nullptr;
    const int result = swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_DBL, rate, &layout,
        AV_SAMPLE_FMT_DBL, sound.rate, 0, nullptr);
    // The layout is needed only while the options are set, so it is released before the result is
    // checked.
    av_channel_layout_uninit(&layout);
    // The context goes into its owner before Check, so a failed set-up or init still frees it.
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(made);
    Check(result);
    Check(swr_init(resampler.get()));

    const int channels = sound.channels;
    const auto inFrames = static_cast<int>(sound.samples.size() / channels);
    std::vector<double> in(sound.samples.begin(), sound.samples.end());
    // Room for every frame, including what the filter holds back until the flush.
    const int capacity = swr_get_out_samples(resampler.get(), inFrames) + 1;
    std::vector<double> out(static_cast<std::size_t>(capacity) * channels);
    auto* outBytes = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* inBytes = reinterpret_cast<const std::uint8_t*>(in.data());
    const int converted = swr_convert(resampler.get(), &outBytes, capacity, &inBytes, inFrames);
    Check(converted);
    // The output pointer moves past the converted frames, so the flush writes after them into the
    // capacity that is left.
    outBytes += static_cast<std::size_t>(converted) * channels * sizeof(double);
    const int flushed = swr_convert(resampler.get(), &outBytes, capacity - converted, nullptr, 0);
    Check(flushed);

    // The length in seconds stays what it was.
    const auto frames = std::min<std::int64_t>(
        converted + flushed, std::llround(static_cast<double>(inFrames) * rate / sound.rate));
    // The min keeps the duration. For example, 44100 frames resampled from 44100 to 48000 keep at
    // most llround(48000) = 48000 frames, even if the resampler delivered more.
    sound.samples.resize(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = RoundToInt(out[i]);
    sound.rate = rate;
}

} // namespace nd
