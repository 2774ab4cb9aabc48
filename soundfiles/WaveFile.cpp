#include "soundfiles/WaveFile.h"

#include "engine/StreamPrimitives.h"
#include "soundfiles/FileStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace nd {
namespace {

    constexpr std::int32_t kCanonicalDataOffset = 44;
    // The parse gives up looking for the data chunk when a skip lands exactly here.
    constexpr std::int64_t kHeaderSearchStop = 2048;
    constexpr std::int64_t kMaxRiffSize = 0xFFFFFFFF;

    bool IsId(const char (&id)[4], const char* text) { return std::memcmp(id, text, 4) == 0; }

    std::uint16_t Le16(const std::uint8_t* p)
    {
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }

    std::uint32_t Le32(const std::uint8_t* p)
    {
        return static_cast<std::uint32_t>(Le16(p)) | static_cast<std::uint32_t>(Le16(p + 2)) << 16;
    }

    void PutLe16(std::uint8_t* p, std::uint16_t v)
    {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    }

    void PutLe32(std::uint8_t* p, std::uint32_t v)
    {
        PutLe16(p, static_cast<std::uint16_t>(v));
        PutLe16(p + 2, static_cast<std::uint16_t>(v >> 16));
    }

    // The format chunk's bytes read: the 18 of the plain format and the 22 an extensible one
    // adds (valid bits, channel mask, sub-format GUID).
    constexpr std::size_t kFormatBytes = 18;
    constexpr std::size_t kExtensibleFormatBytes = 40;
    constexpr std::uint16_t kExtensibleExtraSize = 22;
    // The sub-format GUID of an extensible file is the plain format tag followed by these bytes.
    constexpr std::uint8_t kSubFormatGuidTail[14]
        = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

    TWaveFormat DecodeFormat(const std::uint8_t* b)
    {
        return TWaveFormat { Le16(b), Le16(b + 2), Le32(b + 4), Le32(b + 8), Le16(b + 12),
            Le16(b + 14), Le16(b + 16) };
    }

    // A tag no reader takes: the file counts as corrupt.
    constexpr std::uint16_t kUnknownFormatTag = 0xFFFF;

    // An extensible format chunk names its sample format in a GUID; its tag becomes the plain
    // tag the GUID stands for, so that such a file reads like a plain one. A short chunk, a GUID
    // of another family or more valid bits than a sample holds leave the tag unknown.
    void ResolveExtensibleTag(
        TWaveFormat& f, const std::uint8_t (&b)[kExtensibleFormatBytes], std::size_t count)
    {
        if (count < kExtensibleFormatBytes || f.ExtraSize < kExtensibleExtraSize) {
            f.FormatTag = kUnknownFormatTag;
            return;
        }
        const std::uint16_t validBits = Le16(b + 18);
        const std::uint8_t* guid = b + 24;
        if (validBits > f.BitsPerSample
            || std::memcmp(guid + 2, kSubFormatGuidTail, sizeof kSubFormatGuidTail) != 0) {
            f.FormatTag = kUnknownFormatTag;
            return;
        }
        f.FormatTag = Le16(guid);
    }

    bool Fail(TWaveFileInfo& info, std::uint32_t code)
    {
        info.ErrorCode = code;
        info.Stream.reset();
        return false;
    }

    bool FileMissing(const std::string& fileName)
    {
        std::error_code ec;
        return std::filesystem::status(fileName, ec).type()
            == std::filesystem::file_type::not_found;
    }

    std::uint32_t DerivedBlockAlign(const TWaveFormat& f)
    {
        return static_cast<std::uint32_t>(f.Channels) * (f.BitsPerSample / 8u);
    }

    // A format the writer can describe: every derived field fits its header field and no frame
    // is empty, so a reader of the file never divides by zero.
    bool IsWritable(const TWaveFormat& f)
    {
        std::uint64_t align = DerivedBlockAlign(f);
        return f.SampleRate > 0 && align > 0 && align <= 0xFFFF
            && f.SampleRate * align <= 0xFFFFFFFF;
    }

    // The data bytes the header states for FrameCount frames. RIFF sizes are 32 bits: a longer
    // take is described up to the last whole frame that fits rather than by a wrapped number.
    std::uint32_t StatedDataBytes(const TWaveFileInfo& info, std::int64_t dataOffset)
    {
        std::int64_t align = info.Format.BlockAlign;
        std::int64_t bytes = std::max<std::int64_t>(info.FrameCount, 0) * align;
        std::int64_t limit = kMaxRiffSize - (dataOffset - 8);
        if (align > 0)
            limit -= limit % align;
        return static_cast<std::uint32_t>(std::min(bytes, limit));
    }

    // Frames can be added to an existing file only when its sample data is the last thing in it
    // and its format is exactly what the writer derives; then the header's two size fields are
    // all that a longer take changes.
    bool EndsWithItsSampleData(const TWaveFileInfo& info)
    {
        const TWaveFormat& f = info.Format;
        std::uint32_t align = DerivedBlockAlign(f);
        return f.FormatTag == kWaveFormatPcm && f.BitsPerSample % 8 == 0 && align == f.BlockAlign
            && align > 0 && f.AvgBytesPerSec == std::uint64_t { f.SampleRate } * align
            && info.DataOffset > 0 && info.DataSize % align == 0
            && std::int64_t { info.DataOffset } + info.DataSize == info.Stream->Size();
    }

    bool JudgeFormat(TWaveFileInfo& info, WaveSampleFormats accepted)
    {
        const TWaveFormat& f = info.Format;
        switch (f.FormatTag) {
        case 0:
            // No format chunk before the data: no code of its own.
            info.Stream.reset();
            return false;
        case kWaveFormatPcm:
            break;
        case kWaveFormatAdpcm:
            return Fail(info, kWaveErrorNotSupported);
        case kWaveFormatIeeeFloat:
            if (accepted == WaveSampleFormats::PcmOrFloat && f.BitsPerSample == 32) {
                info.IeeeFloat = true;
                break;
            }
            return Fail(info, kWaveErrorCorrupt);
        default:
            return Fail(info, kWaveErrorCorrupt);
        }
        // A zero rate or frame size would divide by zero, and no reader could step through the
        // frames; frames of no channels hold no sound: the file counts as unreadable.
        if (f.SampleRate == 0 || f.AvgBytesPerSec / f.SampleRate == 0 || f.BlockAlign == 0
            || f.Channels == 0)
            return Fail(info, kWaveErrorNotFound);
        // The larger of the two frame sizes a file states, so that FrameCount frames of
        // BlockAlign bytes never run past the data chunk.
        std::uint32_t frameBytes
            = std::max<std::uint32_t>(f.AvgBytesPerSec / f.SampleRate, f.BlockAlign);
        info.FrameCount
            = static_cast<std::int32_t>(static_cast<std::uint32_t>(info.DataSize) / frameBytes);
        info.ErrorCode = kWaveErrorNone;
        return true;
    }

    struct WantedFormat {
        TWaveFormat format;
        std::int32_t frameCount;

        explicit WantedFormat(const TWaveFileInfo& info)
            : format(info.Format)
            , frameCount(info.FrameCount)
        {
        }
        void RestoreInto(TWaveFileInfo& info) const
        {
            info = TWaveFileInfo {};
            info.Format = format;
            info.FrameCount = frameCount;
        }
    };

    enum class AppendOutcome { Appended, Refused, Replace };

    AppendOutcome OpenForAppend(const std::string& fileName, TWaveFileInfo& info)
    {
        WantedFormat wanted(info);
        info.Stream = std::make_unique<FileStream>(
            fileName, FileStream::Mode::ReadWrite, FileStream::Lock::Exclusive);
        if (!WaveReadHeader(info) || info.Format.Channels != wanted.format.Channels
            || info.Format.SampleRate != wanted.format.SampleRate) {
            wanted.RestoreInto(info);
            return AppendOutcome::Replace;
        }
        if (!EndsWithItsSampleData(info)) {
            wanted.RestoreInto(info);
            return AppendOutcome::Refused;
        }
        info.Stream->Seek(info.Stream->Size());
        return AppendOutcome::Appended;
    }

    bool Create(const std::string& fileName, TWaveFileInfo& info, bool append, bool ieeeFloat)
    {
        WantedFormat wanted(info);
        info.Stream.reset();
        info.ErrorCode = kWaveErrorNone;
        if (!IsWritable(info.Format))
            return Fail(info, kWaveErrorCreateFailed);
        try {
            if (append && !FileMissing(fileName)) {
                switch (OpenForAppend(fileName, info)) {
                case AppendOutcome::Appended:
                    return true;
                case AppendOutcome::Refused:
                    return Fail(info, kWaveErrorCannotAppend);
                case AppendOutcome::Replace:
                    break;
                }
            }
            info.Stream = std::make_unique<FileStream>(
                fileName, FileStream::Mode::Create, FileStream::Lock::Exclusive);
        } catch (const std::exception&) {
            wanted.RestoreInto(info);
            return Fail(info, kWaveErrorCreateFailed);
        }
        info.IeeeFloat = ieeeFloat;
        info.DataOffset = kCanonicalDataOffset;
        info.DataSize = 0;
        return WaveWriteHeader(info);
    }

} // namespace

bool WaveOpenForRead(const std::string& fileName, TWaveFileInfo& info, WaveSampleFormats accepted)
{
    try {
        info.Stream = std::make_unique<FileStream>(
            fileName, FileStream::Mode::Read, FileStream::Lock::Shared);
        return WaveReadHeader(info, accepted);
    } catch (const std::exception&) {
        return Fail(info, kWaveErrorNotFound);
    }
}

bool WaveReadHeader(TWaveFileInfo& info, WaveSampleFormats accepted)
{
    std::unique_ptr<Stream> stream = std::move(info.Stream);
    info = TWaveFileInfo {};
    info.Stream = std::move(stream);
    if (!info.Stream || info.Stream->Size() == 0)
        return Fail(info, kWaveErrorNotOpen);
    Stream& s = *info.Stream;
    s.Seek(0);
    char id[4];
    s.ReadExact(id, sizeof id);
    ReadInt(s);
    if (!IsId(id, "RIFF"))
        return Fail(info, kWaveErrorNoRiff);
    s.ReadExact(id, sizeof id);
    if (!IsId(id, "WAVE"))
        return Fail(info, kWaveErrorNoWave);
    for (;;) {
        s.ReadExact(id, sizeof id);
        std::int32_t size = ReadInt(s);
        // A chunk size is outside input: a negative one would seek backwards, one past the end
        // would promise bytes the file does not hold.
        if (size < 0 || size > s.Remaining())
            return Fail(info, kWaveErrorCorrupt);
        std::int64_t skip = size;
        if (IsId(id, "fmt ") && info.Format.FormatTag == 0) {
            std::uint8_t bytes[kExtensibleFormatBytes] {};
            std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), sizeof bytes);
            s.ReadExact(bytes, count);
            info.Format = DecodeFormat(bytes);
            if (info.Format.FormatTag == kWaveFormatExtensible)
                ResolveExtensibleTag(info.Format, bytes, count);
            skip -= static_cast<std::int64_t>(count);
        } else if (IsId(id, "data")) {
            if (s.Position() > INT32_MAX)
                return Fail(info, kWaveErrorCorrupt);
            info.DataSize = size;
            info.DataOffset = static_cast<std::int32_t>(s.Position());
            break;
        }
        // RIFF pads every odd-sized chunk to an even length; the pad byte is not counted in its
        // size. A file that ends right after such a chunk may lack it.
        if (size % 2 != 0 && s.Remaining() > skip)
            ++skip;
        s.SkipForward(skip);
        if (s.Position() == kHeaderSearchStop)
            break;
    }
    return JudgeFormat(info, accepted);
}

bool WaveCanAppend(const std::string& fileName, TWaveFileInfo& info)
{
    if (FileMissing(fileName))
        return true;
    TWaveFileInfo existing;
    existing.Stream = std::make_unique<FileStream>(
        fileName, FileStream::Mode::Read, FileStream::Lock::Exclusive);
    bool parsed = WaveReadHeader(existing);
    info.ErrorCode = existing.ErrorCode;
    return parsed && existing.Format.Channels == info.Format.Channels
        && existing.Format.SampleRate == info.Format.SampleRate;
}

bool WaveCreate(const std::string& fileName, TWaveFileInfo& info, bool append)
{
    return Create(fileName, info, append, false);
}

bool WaveCreateFloat(const std::string& fileName, TWaveFileInfo& info)
{
    info.Format.BitsPerSample = 32;
    return Create(fileName, info, false, true);
}

bool WaveWriteHeader(TWaveFileInfo& info)
{
    if (!info.Stream)
        return Fail(info, kWaveErrorNotOpen);
    TWaveFormat& f = info.Format;
    f.FormatTag = info.IeeeFloat ? kWaveFormatIeeeFloat : kWaveFormatPcm;
    f.BlockAlign = static_cast<std::uint16_t>(DerivedBlockAlign(f));
    f.AvgBytesPerSec = f.SampleRate * f.BlockAlign;
    std::uint32_t dataBytes = StatedDataBytes(info, kCanonicalDataOffset);

    std::uint8_t riff[20];
    std::memcpy(riff, "RIFF", 4);
    PutLe32(riff + 4, 36 + dataBytes);
    std::memcpy(riff + 8, "WAVEfmt ", 8);
    PutLe32(riff + 16, 16);
    std::uint8_t format[16];
    PutLe16(format, f.FormatTag);
    PutLe16(format + 2, f.Channels);
    PutLe32(format + 4, f.SampleRate);
    PutLe32(format + 8, f.AvgBytesPerSec);
    PutLe16(format + 12, f.BlockAlign);
    PutLe16(format + 14, f.BitsPerSample);
    std::uint8_t data[8];
    std::memcpy(data, "data", 4);
    PutLe32(data + 4, dataBytes);
    try {
        info.Stream->Write(riff, sizeof riff);
        info.Stream->Write(format, sizeof format);
        info.Stream->Write(data, sizeof data);
    } catch (const std::exception&) {
        return Fail(info, kWaveErrorWriteFailed);
    }
    return true;
}

bool WaveUpdateHeader(TWaveFileInfo& info)
{
    if (!info.Stream)
        return Fail(info, kWaveErrorNotOpen);
    try {
        if (info.DataOffset == 0 || info.DataOffset == kCanonicalDataOffset) {
            info.Stream->Seek(0);
            return WaveWriteHeader(info);
        }
        // An appended file with chunks of its own: keep them, restate the two sizes.
        std::uint32_t dataBytes = StatedDataBytes(info, info.DataOffset);
        std::uint8_t size[4];
        PutLe32(size, static_cast<std::uint32_t>(info.DataOffset - 8) + dataBytes);
        info.Stream->Seek(4);
        info.Stream->Write(size, sizeof size);
        PutLe32(size, dataBytes);
        info.Stream->Seek(info.DataOffset - 4);
        info.Stream->Write(size, sizeof size);
        return true;
    } catch (const std::exception&) {
        return Fail(info, kWaveErrorWriteFailed);
    }
}

bool WaveClose(TWaveFileInfo& info)
{
    bool wasOpen = info.Stream != nullptr;
    info.Stream.reset();
    return wasOpen;
}

} // namespace nd
