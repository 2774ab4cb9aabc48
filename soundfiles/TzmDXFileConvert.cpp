/*
 * Splits a multichannel wave file into mono wave files, one channel per pass. SetzmDXFilename
 * opens the file only to copy its format and frame count into source_, then closes it again.
 * SetzmDXExport walks the channels, and ConvertChannel reopens the source for each one, creates
 * the target named by MonoSplitFileName, and copies the data in pieces of at most
 * kMonoSplitPieceBytes, packing one channel with KeepChannel. total_ counts the frames of the
 * current channel and drives zmDXConvertPerCent. A notify handler can set cancel_ through
 * SetzmDXExport(false), which stops the export after the current piece, and every error ends it.
 */
#include "soundfiles/TzmDXFileConvert.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/Numbers.h"
#include "soundfiles/FileErrorReport.h"
#include "soundfiles/WaveFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace nd {
namespace {

    // The frame layouts the split understands: whole bytes per sample, frames exactly one sample
    // per channel wide. Anything else would move bytes from outside the frame.
    bool HasPlainFrames(const TWaveFormat& f)
    {
        // Example: 24-bit stereo needs BlockAlign 2 x 3 = 6, so a frame padded to 8 bytes is
        // refused.
        const int bits = f.BitsPerSample;
        return (bits == 8 || bits == 16 || bits == 24 || bits == 32)
            && f.BlockAlign == f.Channels * (bits / 8);
    }

    // Moves the sample of channel of every frame to the front, packed.
    void KeepChannel(std::uint8_t* bytes, int frames, int frameBytes, int sampleBytes, int channel)
    {
        // Works in place, frames in ascending order. The destination f*sampleBytes never lies
        // beyond the source, so no unread frame is overwritten. Example: 16-bit stereo, channel 1,
        // frame 2 moves from byte 10 to byte 4. memmove is used because source and destination can
        // be the same bytes, as for frame 0 of channel 0.
        for (int f = 0; f < frames; ++f)
            std::memmove(bytes + f * sampleBytes, bytes + f * frameBytes + channel * sampleBytes,
                static_cast<std::size_t>(sampleBytes));
    }

} // namespace

std::string MonoSplitFileName(const std::string& source, int channel)
{
    const std::filesystem::path p(source);
    // Example: "take.wav" with channel 1 gives "take#2.wav"; a name without an extension gives
    // "take#2".
    const std::string name
        = p.stem().string() + "#" + std::to_string(channel + 1) + p.extension().string();
    return (p.parent_path() / name).string();
}

const ClassInfo& TzmDXFileConvert::StaticClassInfo()
{
    using C = TzmDXFileConvert;
    // Built once, on the first call; the read-only properties have no setter.
    static const ClassInfo info
        = ClassInfoBuilder<C>("TzmDXFileConvert", &Component::StaticClassInfo())
              .String("zmDXFilename", &C::zmDXFilename, &C::SetzmDXFilename)
              .Integer("zmDXFileSampleRate", &C::zmDXFileSampleRate, nullptr)
              .Integer("zmDXFileSampleCount", &C::zmDXFileSampleCount, nullptr)
              .Integer("zmDXFileChannels", &C::zmDXFileChannels, nullptr)
              .Integer("zmDXBitsPerSample", &C::zmDXBitsPerSample, nullptr)
              .Integer("zmDXConvertPerCent", &C::zmDXConvertPerCent, nullptr)
              .Boolean("zmDXExport", &C::zmDXExport, &C::SetzmDXExport)
              .Build();
    return info;
}

TzmDXFileConvert::TzmDXFileConvert(Component* owner)
    : Component(owner)
{
}

void TzmDXFileConvert::SetzmDXFilename(const std::string& fileName)
{
    // ConvertChannel reopens fileName_ for every channel, so a change during an export would mix
    // files.
    if (exporting_)
        return;
    fileName_ = fileName;
    // Cleared first, so a failed open leaves no format from the previous file.
    source_ = TWaveFileInfo {};
    if (fileName_.empty())
        return;
    TWaveFileInfo info;
    if (WaveOpenForRead(fileName_, info)) {
        // Only the header is needed, so source_ never keeps the file open.
        WaveClose(info);
        source_ = std::move(info);
        return;
    }
    ReportWaveError(OnzmDXError, info.ErrorCode, fileName_);
    // An empty name makes a later export report not found.
    fileName_.clear();
}

std::int32_t TzmDXFileConvert::zmDXConvertPerCent() const
{
    const std::int32_t frames = Source().FrameCount;
    // Example: 1000 frames with total_ at 250 gives 25. A count of 0 or less answers 0 instead of
    // dividing by zero.
    return frames > 0 ? RoundToInt(static_cast<double>(total_) / frames * 100.0) : 0;
}

void TzmDXFileConvert::SetzmDXExport(bool on)
{
    if (!on) {
        // Only sets the flag; the running loops test it between pieces and between channels.
        cancel_ = true;
        return;
    }
    // A true from a handler during the export is ignored.
    if (exporting_)
        return;
    exporting_ = true;
    Notify(OnzmDXExportStart);
    // Cleared after the Start event, so a cancel left over from an earlier export, or set by the
    // Start handler, does not stop this one.
    cancel_ = false;
    // Taken from the file as it was selected; ConvertChannel rereads the file and ends the loop
    // when the channel no longer exists.
    const int channels = source_.Format.Channels;
    for (int c = 0; c < channels && !cancel_; ++c)
        if (!ConvertChannel(c))
            break;
    exporting_ = false;
    // Fires whether the export finished, was cancelled or failed.
    Notify(OnzmDXExportStop);
}

bool TzmDXFileConvert::ConvertChannel(int channel)
{
    std::error_code ec;
    // Checked before opening so that a vanished file is reported as not found.
    if (fileName_.empty() || !std::filesystem::exists(fileName_, ec)) {
        ReportWaveError(OnzmDXError, kWaveErrorNotFound, fileName_);
        return false;
    }
    TWaveFileInfo source;
    if (!WaveOpenForRead(fileName_, source)) {
        ReportWaveError(OnzmDXError, source.ErrorCode, fileName_);
        return false;
    }
    const TWaveFormat format = source.Format;
    if (format.Channels <= 1 || channel >= format.Channels) {
        WaveClose(source);
        return false; // a mono file is not split; a file that lost channels meanwhile ends it
    }
    if (!HasPlainFrames(format)) {
        WaveClose(source);
        ReportWaveError(OnzmDXError, kWaveErrorBadFormatChunk, fileName_);
        return false;
    }
    // Example: 24-bit audio with 334 channels has 1002-byte frames and is refused.
    if (format.BlockAlign > kMonoSplitPieceBytes) {
        WaveClose(source);
        ReportWaveError(OnzmDXError, kWaveErrorNotSupported, fileName_);
        return false;
    }

    const std::string targetName = MonoSplitFileName(fileName_, channel);
    TWaveFileInfo target;
    target.Format.Channels = 1;
    target.Format.SampleRate = format.SampleRate;
    target.Format.BitsPerSample = format.BitsPerSample;
    // Written as 0 for now; WaveUpdateHeader sets the real count at the end.
    target.FrameCount = 0;
    if (!WaveCreate(targetName, target, false)) {
        WaveClose(source);
        ReportWaveError(OnzmDXError, target.ErrorCode, targetName);
        return false;
    }

    const int frameBytes = format.BlockAlign;
    const int sampleBytes = format.BitsPerSample / 8;
    // Example: 16-bit stereo (4 bytes) gives 250 frames; 24-bit 6 channels (18 bytes) gives 55
    // frames, 990 bytes.
    const int framesPerPiece = kMonoSplitPieceBytes / frameBytes;
    std::uint8_t piece[kMonoSplitPieceBytes];
    std::int64_t remaining = source.FrameCount; // the data chunk and nothing after it
    std::uint32_t failure = kWaveErrorNone;
    std::string failedName;
    total_ = 0;
    while (!cancel_ && remaining > 0) {
        const int wanted = static_cast<int>(std::min<std::int64_t>(framesPerPiece, remaining));
        std::size_t got = 0;
        try {
            got = source.Stream->Read(piece, static_cast<std::size_t>(wanted) * frameBytes);
        } catch (const std::exception&) {
            failure = kWaveErrorNotFound;
            failedName = fileName_;
            break;
        }
        // Bytes of a trailing partial frame are dropped.
        const int frames = static_cast<int>(got / static_cast<std::size_t>(frameBytes));
        KeepChannel(piece, frames, frameBytes, sampleBytes, channel);
        try {
            target.Stream->Write(piece, static_cast<std::size_t>(frames) * sampleBytes);
        } catch (const std::exception&) {
            failure = kWaveErrorWriteFailed;
            failedName = targetName;
            break;
        }
        target.FrameCount += frames;
        total_ += frames;
        remaining -= frames;
        // Lets a handler read Total or the percentage and cancel.
        Notify(OnzmDXExportNotify);
        // A short read means the data ended before its stated count; the target keeps what was
        // read.
        if (frames < wanted)
            break;
    }
    total_ = 0;
    // total_ is reset, so the percentage reads 0, and this extra event marks the channel as done.
    Notify(OnzmDXExportNotify);
    // The header is updated even after a failure or cancel, so the target states the frames it
    // holds; its own error counts only when nothing failed earlier.
    if (!WaveUpdateHeader(target) && failure == kWaveErrorNone) {
        failure = target.ErrorCode;
        failedName = targetName;
    }
    WaveClose(target);
    WaveClose(source);
    if (failure != kWaveErrorNone) {
        ReportWaveError(OnzmDXError, failure, failedName);
        return false;
    }
    return true;
}

} // namespace nd
