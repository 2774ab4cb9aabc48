// The kinds of file a render writes, chosen by the output file's extension (.wav, .flac, .mp3),
// and opening the right writer for one.
// Thread: any one thread at a time (never the audio thread); opening does file I/O.
#pragma once

#include "devices/RenderOutputFile.h"
#include "devices/RenderWaveWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nd {

enum class RenderContainer { Wave, Flac, Mp3 };

struct RenderFileFormat {
    RenderContainer container = RenderContainer::Wave;
    RenderSampleFormat samples = RenderSampleFormat::Pcm16; // of a wave file; the others are 16-bit
    // The file holds one channel, the mix of the two delivered (see RenderMonoMix).
    bool monoMix = false;
};

// The container named by path's extension (any case); none for another or no extension.
std::optional<RenderContainer> RenderContainerOfPath(const std::string& path);
// The extensions there are, for messages: ".wav, .flac or .mp3".
std::string RenderExtensionsText();
// The most channels a file of the container holds.
int RenderContainerMaxChannels(RenderContainer container);

// Creates path for frames of channels channels (two with monoMix) at rate. Throws
// std::runtime_error naming the file and why.
std::unique_ptr<RenderOutputFile> OpenRenderOutput(
    const std::string& path, int channels, std::uint32_t rate, const RenderFileFormat& format);

} // namespace nd
