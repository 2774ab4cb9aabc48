// Wave headers are outside input: any bytes are parsed as a wave file. Parsing may fail or throw
// StreamError on a short file, never crash or hang; a header it accepts describes frames that lie
// inside the bytes, with no empty frame, rate or channel count.
#include "engine/Stream.h"
#include "soundfiles/WaveFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Parse(const std::uint8_t* data, std::size_t size, nd::WaveSampleFormats accepted)
{
    nd::TWaveFileInfo info;
    info.Stream = std::make_unique<nd::MemoryStream>(std::vector<std::uint8_t>(data, data + size));
    bool parsed = false;
    try {
        parsed = nd::WaveReadHeader(info, accepted);
    } catch (const nd::StreamError&) {
        return;
    }
    if (!parsed) {
        if (info.Stream)
            std::abort(); // a failed parse closes the record
        return;
    }
    const nd::TWaveFormat& f = info.Format;
    if (!info.Stream || info.ErrorCode != 0 || f.Channels == 0 || f.SampleRate == 0
        || f.BlockAlign == 0 || info.FrameCount < 0)
        std::abort();
    // Where the search stopped at byte 2048 without a data chunk there are no frames to hold.
    if (info.DataOffset == 0 && info.FrameCount != 0)
        std::abort();
    if (info.DataOffset != 0) {
        if (info.Stream->Position() != info.DataOffset)
            std::abort();
        std::int64_t frameBytes = std::int64_t { info.FrameCount } * f.BlockAlign;
        if (frameBytes > info.DataSize || info.DataOffset + frameBytes > info.Stream->Size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Parse(data, size, nd::WaveSampleFormats::Pcm);
    Parse(data, size, nd::WaveSampleFormats::PcmOrFloat);
    return 0;
}
