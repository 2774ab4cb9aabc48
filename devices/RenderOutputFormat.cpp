/*
 * Maps an output path's extension to a container and opens the matching writer, wrapping it in
 * RenderMonoMix when a one-channel mix is asked for.
 */
#include "devices/RenderOutputFormat.h"

#include "devices/RenderFlacWriter.h"
#include "devices/RenderMonoMix.h"
#include "devices/RenderMp3Writer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace nd {

std::optional<RenderContainer> RenderContainerOfPath(const std::string& path)
{
    // The extension is lower-cased before comparing, so "Take.FLAC" gives Flac; a path without an
    // extension gives an empty string and so no container.
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav")
        return RenderContainer::Wave;
    if (ext == ".flac")
        return RenderContainer::Flac;
    if (ext == ".mp3")
        return RenderContainer::Mp3;
    return std::nullopt;
}

std::string RenderExtensionsText() { return ".wav, .flac or .mp3"; }

int RenderContainerMaxChannels(RenderContainer container)
{
    switch (container) {
    case RenderContainer::Flac:
        return kFlacMaxChannels;
    case RenderContainer::Mp3:
        return kMp3MaxChannels;
    case RenderContainer::Wave:
        break;
    }
    // The wave writer stores the channel count in a 16-bit header field, so 65535 is the limit.
    return std::numeric_limits<std::uint16_t>::max();
}

std::unique_ptr<RenderOutputFile> OpenRenderOutput(
    const std::string& path, int channels, std::uint32_t rate, const RenderFileFormat& format)
{
    // With monoMix the writer underneath gets one channel, while the caller still delivers stereo
    // frames to the wrapper.
    const int fileChannels = format.monoMix ? 1 : channels;
    std::unique_ptr<RenderOutputFile> file;
    switch (format.container) {
    case RenderContainer::Wave:
        file = std::make_unique<RenderWaveWriter>(path, fileChannels, rate, format.samples);
        break;
    case RenderContainer::Flac:
        file = std::make_unique<RenderFlacWriter>(path, fileChannels, rate);
        break;
    case RenderContainer::Mp3:
        file = std::make_unique<RenderMp3Writer>(path, fileChannels, rate);
        break;
    }
    if (format.monoMix)
        return std::make_unique<RenderMonoMix>(std::move(file));
    return file;
}

} // namespace nd
