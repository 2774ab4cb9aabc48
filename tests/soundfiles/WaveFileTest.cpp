/*
 * Tests the WAVE reader and writer end to end. WaveOpenForRead and WaveReadHeader find the format
 * and data chunks and fill TWaveFileInfo or set ErrorCode. WaveCreate, WaveUpdateHeader and
 * WaveClose write a take in the order a recorder uses. WaveCanAppend decides whether a new take
 * may continue an old file, and WaveErrorMessage turns codes into text. Files are built byte by
 * byte with the WaveBytes helpers so each case controls every field, and refusals are checked to
 * leave the file on disk unchanged. Streams are real files, a MemoryStream, or a FullDisk stream
 * that runs out of room.
 */
#include "soundfiles/WaveFile.h"

#include "engine/Stream.h"
#include "soundfiles/FileStream.h"
#include "soundfiles/WaveBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace nd {
namespace {

    using test::Chunk;
    using test::ChunkHeader;
    using test::Fmt;
    using test::Frames;
    using test::Le16;
    using test::Le16At;
    using test::Le32;
    using test::Le32At;
    using test::ReadBytes;
    using test::Riff;
    using test::TempFolder;
    using test::WriteBytes;

    // A canonical 44-byte header for 16-bit stereo at 44100 Hz, followed by frames of 4 bytes
    // each.
    std::string Pcm16Stereo(std::size_t frames)
    {
        return Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", Frames(frames, 4)));
    }

    // ---- Reading ----

    struct ReadCase {
        // One parse case: the bytes to write, whether the open succeeds, the ErrorCode expected,
        // and on success the frame count and the offset of the first sample.
        const char* what;
        std::string bytes;
        bool opens;
        std::uint32_t code;
        // Zero defaults serve the failing cases, whose frame count and offset are not checked.
        std::int32_t frames = 0;
        std::int32_t dataOffset = 0;
    };

    // Lets gtest name a failing parameter by its description instead of dumping its bytes.
    void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.what; }

    class WaveOpenForReadCase : public testing::TestWithParam<ReadCase> { };

    TEST_P(WaveOpenForReadCase, findsTheSampleDataOrSaysWhyNot)
    {
        const ReadCase& c = GetParam();
        TempFolder folder;
        std::string file = (folder.Path() / "case.wav").string();
        WriteBytes(file, c.bytes);
        TWaveFileInfo info;
        // ASSERT stops here so that a failed open never reaches the stream checks.
        ASSERT_EQ(WaveOpenForRead(file, info), c.opens);
        EXPECT_EQ(info.ErrorCode, c.code);
        if (c.opens) {
            EXPECT_EQ(info.FrameCount, c.frames);
            EXPECT_EQ(info.DataOffset, c.dataOffset);
            ASSERT_NE(info.Stream, nullptr);
            // Where the search stopped at byte 2048 there is no data offset to stand at.
            EXPECT_EQ(info.Stream->Position(), c.dataOffset ? c.dataOffset : 2048);
            // WaveClose reports true when there was an open stream to close.
            EXPECT_TRUE(WaveClose(info));
        } else {
            // A failed open must leave no stream behind, so the file is not kept open or locked.
            EXPECT_EQ(info.Stream, nullptr);
        }
    }

    // A 16-byte format chunk for 16-bit stereo; with the 12-byte RIFF header in front, the next
    // chunk starts at byte 36.
    const std::string kFmt = Chunk("fmt ", Fmt(1, 2, 44100, 16));

    // Offsets follow from chunk sizes: canonical 12 + 24 + 8 = 44; an 18-byte format chunk gives
    // 46; a 40-byte one gives 68; fact (12) plus LIST (16) give 72. Junk ending exactly at byte
    // 2048 still opens, with no frames. A too-small bytes-per-second still gives 10 frames. Codes:
    // 1 empty file; 2 invalid format fields or file ending before data; 3 not RIFF; 4 not WAVE; 5
    // float, extensible or sizes past the end; 9 ADPCM.
    INSTANTIATE_TEST_SUITE_P(Cases, WaveOpenForReadCase,
        testing::Values(ReadCase { "canonical 16-bit stereo", Pcm16Stereo(10), true, 0, 10, 44 },
            ReadCase { "format chunk of 18 bytes",
                Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8) + Le16(0)) + Chunk("data", Frames(5, 1))),
                true, 0, 5, 46 },
            ReadCase { "format chunk of 40 bytes: 18 read, 22 skipped",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16) + Le16(22) + std::string(22, '\xFF'))
                    + Chunk("data", Frames(3, 4))),
                true, 0, 3, 68 },
            ReadCase { "fact and LIST chunks before the data are skipped",
                Riff(kFmt + Chunk("fact", Le32(3)) + Chunk("LIST", "INFOabcd")
                    + Chunk("data", Frames(3, 4))),
                true, 0, 3, 72 },
            ReadCase { "a second format chunk is not read",
                Riff(kFmt + Chunk("fmt ", Fmt(3, 1, 8000, 32)) + Chunk("data", Frames(2, 4))), true,
                0, 2, 68 },
            ReadCase { "skips that end at byte 2048 stop the search with no frames",
                Riff(kFmt + Chunk("junk", std::string(2048 - 44, '\0'))
                    + Chunk("data", Frames(2, 4))),
                true, 0, 0, 0 },
            ReadCase { "frames never run past the data when bytes per second is too small",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 4, 88200)) + Chunk("data", Frames(10, 4))),
                true, 0, 10, 44 },
            ReadCase { "data before the format chunk fails without a code",
                Riff(Chunk("data", Frames(2, 4)) + kFmt), false, 0 },
            ReadCase { "empty file", "", false, 1 },
            ReadCase { "not a RIFF file", "RIFX" + Le32(4) + "WAVE", false, 3 },
            ReadCase { "RIFF without WAVE", "RIFF" + Le32(4) + "AVI " + kFmt, false, 4 },
            ReadCase { "32-bit float",
                Riff(Chunk("fmt ", Fmt(3, 2, 44100, 32)) + Chunk("data", Frames(2, 8))), false, 5 },
            ReadCase { "extensible format",
                Riff(Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 16) + Le16(22) + std::string(22, '\0'))
                    + Chunk("data", Frames(2, 4))),
                false, 5 },
            ReadCase { "ADPCM",
                Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4, 256, 11155)) + Chunk("data", "abcd")), false,
                9 },
            ReadCase { "an odd chunk's pad byte is skipped before the next header",
                Riff(kFmt + Chunk("LIST", "abc") + std::string(1, '\0')
                    + Chunk("data", Frames(2, 4))),
                true, 0, 2, 56 },
            ReadCase { "an odd format chunk's pad byte is skipped too",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16) + "x") + std::string(1, '\0')
                    + Chunk("data", Frames(3, 4))),
                true, 0, 3, 46 },
            ReadCase { "file ends before any data chunk", Riff(kFmt), false, 2 },
            ReadCase { "truncated chunk header", Riff(kFmt + "dat"), false, 2 },
            ReadCase { "negative chunk size",
                Riff(kFmt + ChunkHeader("junk", 0xFFFFFFF0) + Chunk("data", Frames(2, 4))), false,
                5 },
            ReadCase { "chunk size beyond the end of the file",
                Riff(kFmt + ChunkHeader("junk", 0x7FFFFFF0) + Chunk("data", Frames(2, 4))), false,
                5 },
            ReadCase { "format chunk longer than the file",
                Riff(ChunkHeader("fmt ", 1000) + Fmt(1, 2, 44100, 16)), false, 5 },
            ReadCase { "data chunk longer than the file",
                Riff(kFmt + ChunkHeader("data", 4000) + Frames(2, 4)), false, 5 },
            ReadCase { "zero block align",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 0)) + Chunk("data", Frames(2, 4))), false,
                2 },
            ReadCase { "zero channels",
                Riff(Chunk("fmt ", Fmt(1, 0, 44100, 16, 4)) + Chunk("data", Frames(2, 4))), false,
                2 },
            ReadCase { "zero sample rate",
                Riff(Chunk("fmt ", Fmt(1, 2, 0, 16)) + Chunk("data", Frames(2, 4))), false, 2 },
            ReadCase { "bytes per second below the sample rate",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 4, 100)) + Chunk("data", Frames(2, 4))),
                false, 2 },
            ReadCase { "format chunk too short to hold a rate",
                Riff(Chunk("fmt ", Le16(1) + Le16(2)) + Chunk("data", Frames(2, 4))), false, 2 }));

    // A missing file yields the not-found code, and the message puts the name the caller passes in
    // front of the code's text.
    TEST(WaveOpenForRead, failsOnAMissingFileWithFileNotFound)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "missing.wav").string();
        TWaveFileInfo info;
        EXPECT_FALSE(WaveOpenForRead(file, info));
        EXPECT_EQ(info.ErrorCode, kWaveErrorNotFound);
        EXPECT_EQ(WaveErrorMessage(info.ErrorCode, file), file + ": File not found!");
    }

    // Data before the format chunk fails with ErrorCode 0, whose text is empty, so the message is
    // only the name and a colon.
    TEST(WaveOpenForRead, dataBeforeFormatGivesAMessageWithAnEmptyReason)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "name").string();
        WriteBytes(file, Riff(Chunk("data", Frames(2, 4)) + kFmt));
        TWaveFileInfo info;
        ASSERT_FALSE(WaveOpenForRead(file, info));
        EXPECT_EQ(WaveErrorMessage(info.ErrorCode, "name"), "name: ");
    }

    // Fmt derives the values for 24-bit mono: 3 bytes per frame and 96000 * 3 = 288000 bytes per
    // second. Six frames make DataSize 18.
    TEST(WaveOpenForRead, readsTheFormatFieldsAndTheSampleBytes)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "mono.wav").string();
        std::string samples = Frames(6, 3);
        WriteBytes(file, Riff(Chunk("fmt ", Fmt(1, 1, 96000, 24)) + Chunk("data", samples)));
        TWaveFileInfo info;
        ASSERT_TRUE(WaveOpenForRead(file, info));
        EXPECT_EQ(info.Format.FormatTag, 1);
        EXPECT_EQ(info.Format.Channels, 1);
        EXPECT_EQ(info.Format.SampleRate, 96000u);
        EXPECT_EQ(info.Format.AvgBytesPerSec, 288000u);
        EXPECT_EQ(info.Format.BlockAlign, 3);
        EXPECT_EQ(info.Format.BitsPerSample, 24);
        EXPECT_EQ(info.DataSize, 18);
        std::string read(samples.size(), '\0');
        // The stream already stands at the first sample, so reading DataSize bytes returns exactly
        // the written frames.
        info.Stream->ReadExact(read.data(), read.size());
        EXPECT_EQ(read, samples);
    }

    TEST(WaveReadHeader, failsWithFileNotOpenWhenThereIsNoStream)
    {
        TWaveFileInfo info;
        info.FrameCount = 5;
        // WaveReadHeader without a stream fails with the not-open code and clears the stale
        // FrameCount of 5.
        EXPECT_FALSE(WaveReadHeader(info));
        EXPECT_EQ(info.ErrorCode, kWaveErrorNotOpen);
        EXPECT_EQ(info.FrameCount, 0);
    }

    TEST(WaveReadHeader, acceptsFloatOnlyWhenAskedAndOnlyAt32Bits)
    {
        // Parses from memory, so no file is needed, and returns only the fields that decide
        // acceptance.
        auto parse = [](const std::string& bytes, WaveSampleFormats accepted) {
            TWaveFileInfo info;
            info.Stream = std::make_unique<MemoryStream>(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            bool ok = WaveReadHeader(info, accepted);
            return std::make_tuple(ok, info.ErrorCode, info.IeeeFloat, info.FrameCount);
        };
        std::string float32
            = Riff(Chunk("fmt ", Fmt(3, 2, 48000, 32)) + Chunk("data", Frames(5, 8)));
        std::string float64
            = Riff(Chunk("fmt ", Fmt(3, 1, 48000, 64)) + Chunk("data", Frames(5, 8)));
        std::string pcm = Pcm16Stereo(5);
        using R = std::tuple<bool, std::uint32_t, bool, std::int32_t>;
        // 32-bit float is refused with code 5 under Pcm and accepted with IeeeFloat set under
        // PcmOrFloat. 64-bit float is refused even under PcmOrFloat. PCM passes either way with
        // IeeeFloat false.
        EXPECT_EQ(parse(float32, WaveSampleFormats::Pcm), (R { false, 5, false, 0 }));
        EXPECT_EQ(parse(float32, WaveSampleFormats::PcmOrFloat), (R { true, 0, true, 5 }));
        EXPECT_EQ(parse(float64, WaveSampleFormats::PcmOrFloat), (R { false, 5, false, 0 }));
        EXPECT_EQ(parse(pcm, WaveSampleFormats::PcmOrFloat), (R { true, 0, false, 5 }));
    }

    // One extensible-format case; tag is the plain tag WaveReadHeader should report once it has
    // read the sub-format.
    struct ExtensibleCase {
        const char* what;
        std::string fmt;
        WaveSampleFormats accepted;
        bool opens;
        std::uint32_t code;
        std::uint16_t tag = 0; // the plain tag read
        bool ieeeFloat = false;
    };

    void PrintTo(const ExtensibleCase& c, std::ostream* out) { *out << c.what; }

    class WaveReadHeaderExtensible : public testing::TestWithParam<ExtensibleCase> { };

    TEST_P(WaveReadHeaderExtensible, readsTheSubFormatLikeThePlainTag)
    {
        const ExtensibleCase& c = GetParam();
        // Bits and block align are read back from the built format bytes at their fixed offsets,
        // so the data always holds 7 whole frames.
        const std::uint16_t bits = Le16At(c.fmt, 14);
        const std::uint16_t align = Le16At(c.fmt, 12);
        const std::string bytes = Riff(Chunk("fmt ", c.fmt) + Chunk("data", Frames(7, align)));
        TWaveFileInfo info;
        info.Stream
            = std::make_unique<MemoryStream>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_EQ(WaveReadHeader(info, c.accepted), c.opens);
        EXPECT_EQ(info.ErrorCode, c.code);
        if (!c.opens)
            return;
        EXPECT_EQ(info.Format.FormatTag, c.tag);
        EXPECT_EQ(info.Format.BitsPerSample, bits);
        EXPECT_EQ(info.IeeeFloat, c.ieeeFloat);
        EXPECT_EQ(info.FrameCount, 7);
        // The RIFF header (12), the format chunk header and body (8 + 40) and the data chunk
        // header (8) put the first sample at 68.
        EXPECT_EQ(info.DataOffset, 12 + 8 + 40 + 8);
    }

    // Short names for the accepted-format sets used in the table.
    constexpr auto kPcm = WaveSampleFormats::Pcm;
    constexpr auto kAny = WaveSampleFormats::PcmOrFloat;

    // The sub-format's leading tag acts like the plain one: PCM opens and reports FormatTag 1, not
    // 0xFFFE; float needs PcmOrFloat and 32 bits; an ADPCM sub-format gives 9 like a plain ADPCM
    // file. A non-standard GUID tail, more valid bits than the container, or an 18-byte chunk
    // stating 0 extra bytes each give 5.
    INSTANTIATE_TEST_SUITE_P(Cases, WaveReadHeaderExtensible,
        testing::Values(ExtensibleCase { "16-bit PCM", test::ExtensibleFmt(1, 2, 44100, 16, 16),
                            kPcm, true, 0, 1 },
            ExtensibleCase { "24-bit PCM as sox writes it",
                test::ExtensibleFmt(1, 2, 48000, 24, 24), kPcm, true, 0, 1 },
            ExtensibleCase {
                "32-bit PCM", test::ExtensibleFmt(1, 1, 96000, 32, 32), kAny, true, 0, 1 },
            ExtensibleCase {
                "24 valid bits in 32", test::ExtensibleFmt(1, 2, 44100, 32, 24), kPcm, true, 0, 1 },
            ExtensibleCase { "32-bit float when float is taken",
                test::ExtensibleFmt(3, 2, 48000, 32, 32), kAny, true, 0, 3, true },
            ExtensibleCase { "32-bit float refused like a plain float file",
                test::ExtensibleFmt(3, 2, 48000, 32, 32), kPcm, false, 5 },
            ExtensibleCase {
                "64-bit float refused", test::ExtensibleFmt(3, 1, 48000, 64, 64), kAny, false, 5 },
            ExtensibleCase { "ADPCM sub-format refused as unsupported",
                test::ExtensibleFmt(2, 1, 22050, 16, 16), kAny, false, 9 },
            ExtensibleCase { "a GUID of another family",
                test::ExtensibleFmt(1, 2, 44100, 16, 16, std::string(14, '\x11')), kAny, false, 5 },
            ExtensibleCase { "more valid bits than the container",
                test::ExtensibleFmt(1, 2, 44100, 16, 24), kAny, false, 5 },
            ExtensibleCase { "the 22 extra bytes missing",
                test::Fmt(0xFFFE, 2, 44100, 16) + Le16(0), kAny, false, 5 }));

    // ---- Writing ----

    TWaveFileInfo Wanted(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
    {
        // Only channels, rate and bits are filled; WaveCreate derives the tag, block align and
        // bytes per second.
        TWaveFileInfo info;
        info.Format.Channels = channels;
        info.Format.SampleRate = rate;
        info.Format.BitsPerSample = bits;
        info.FrameCount = 0;
        return info;
    }

    // The caller keeps FrameCount, counting frames by block align, and WaveUpdateHeader later
    // writes that count into the header.
    void WriteFrames(TWaveFileInfo& info, const std::string& frames)
    {
        info.Stream->Write(frames.data(), frames.size());
        info.FrameCount += static_cast<std::int32_t>(frames.size() / info.Format.BlockAlign);
    }

    // Writes a complete file the way a recorder does.
    void Record(const std::string& file, TWaveFileInfo info, const std::string& frames)
    {
        // The order a recorder follows: create writes a header stating no data, frames follow, the
        // update rewrites the sizes, and close releases the file.
        ASSERT_TRUE(WaveCreate(file, info, false));
        WriteFrames(info, frames);
        ASSERT_TRUE(WaveUpdateHeader(info));
        ASSERT_TRUE(WaveClose(info));
    }

    TEST(WaveCreate, writesTheCanonicalHeaderAndTheUpdateStatesTheFrames)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "take.wav").string();
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // With append false, a new file is started and any old one is replaced.
        ASSERT_TRUE(WaveCreate(file, info, false));
        EXPECT_EQ(info.Format.FormatTag, 1);
        EXPECT_EQ(info.Format.BlockAlign, 4);
        EXPECT_EQ(info.Format.AvgBytesPerSec, 176400u);
        EXPECT_EQ(info.Stream->Position(), 44);
        // Right after create, the file already holds a valid empty header: RIFF size 36 and data
        // size 0.
        std::string empty = ReadBytes(file);
        EXPECT_EQ(empty,
            "RIFF" + Le32(36) + "WAVEfmt " + Le32(16) + Fmt(1, 2, 44100, 16) + "data" + Le32(0));

        std::string frames = Frames(1000, 4);
        WriteFrames(info, frames);
        ASSERT_TRUE(WaveUpdateHeader(info));
        ASSERT_TRUE(WaveClose(info));
        std::string bytes = ReadBytes(file);
        // 1000 frames of 4 bytes after the 44-byte header make 4044 bytes in all; the RIFF size is
        // 4044 - 8 = 4036, and the data size at offset 40 is 4000.
        ASSERT_EQ(bytes.size(), 4044u);
        EXPECT_EQ(Le32At(bytes, 4), 4036u);
        EXPECT_EQ(Le32At(bytes, 40), 4000u);
        EXPECT_EQ(bytes.substr(44), frames);

        TWaveFileInfo read;
        // A fresh reader agrees with the frame count the writer stated.
        ASSERT_TRUE(WaveOpenForRead(file, read));
        EXPECT_EQ(read.FrameCount, 1000);
    }

    TEST(WaveCreate, appendContinuesAnExistingTakeAtItsEnd)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "take.wav").string();
        std::string first = Frames(1000, 4, 1);
        Record(file, Wanted(2, 44100, 16), first);

        TWaveFileInfo info = Wanted(2, 44100, 16);
        // Appending to a matching file keeps its frames: FrameCount starts at 1000 and the stream
        // stands at the end, byte 4044.
        ASSERT_TRUE(WaveCreate(file, info, true));
        EXPECT_EQ(info.FrameCount, 1000);
        EXPECT_EQ(info.Stream->Position(), 4044);
        std::string second = Frames(500, 4, 2);
        WriteFrames(info, second);
        ASSERT_TRUE(WaveUpdateHeader(info));
        ASSERT_TRUE(WaveClose(info));

        std::string bytes = ReadBytes(file);
        // 1500 frames now make 6000 data bytes and 6044 bytes in all, with a RIFF size of 6036.
        ASSERT_EQ(bytes.size(), 6044u);
        EXPECT_EQ(Le32At(bytes, 4), 6036u);
        EXPECT_EQ(Le32At(bytes, 40), 6000u);
        EXPECT_EQ(bytes.substr(44), first + second);
    }

    TEST(WaveCreate, appendToAMissingFileCreatesIt)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "new.wav").string();
        TWaveFileInfo info = Wanted(1, 22050, 8);
        // Append with nothing to continue behaves like a fresh create.
        ASSERT_TRUE(WaveCreate(file, info, true));
        EXPECT_EQ(info.FrameCount, 0);
        WaveClose(info);
        // 8-bit mono also gives the 44-byte canonical header.
        EXPECT_EQ(ReadBytes(file).size(), 44u);
    }

    struct ReplaceCase {
        const char* what;
        std::string existing;
    };

    void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.what; }

    class WaveCreateAppendReplaces : public testing::TestWithParam<ReplaceCase> { };

    TEST_P(WaveCreateAppendReplaces, aFileOfAnotherFormatWithTheWantedOne)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "take.wav").string();
        WriteBytes(file, GetParam().existing);
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // A file of another format, or no wave file at all, is overwritten with a fresh header
        // when appending; FrameCount 0 and position 44 show the old samples were not continued.
        ASSERT_TRUE(WaveCreate(file, info, true));
        EXPECT_EQ(info.FrameCount, 0);
        EXPECT_EQ(info.Stream->Position(), 44);
        WaveClose(info);
        std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes,
            "RIFF" + Le32(36) + "WAVEfmt " + Le32(16) + Fmt(1, 2, 44100, 16) + "data" + Le32(0));
    }

    // A float file counts as another format even though its channels and rate match.
    INSTANTIATE_TEST_SUITE_P(Cases, WaveCreateAppendReplaces,
        testing::Values(
            ReplaceCase { "another sample rate",
                Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16)) + Chunk("data", Frames(9, 4))) },
            ReplaceCase { "another channel count",
                Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Frames(9, 2))) },
            ReplaceCase { "not a wave file", "just some text, long enough to be read" },
            ReplaceCase { "a float file",
                Riff(Chunk("fmt ", Fmt(3, 2, 44100, 32)) + Chunk("data", Frames(9, 8))) }));

    TEST(WaveCreate, appendKeepsTheChunksOfAFileWhoseDataComesLast)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "edited.wav").string();
        // An 18-byte format chunk and a LIST come before the data and are kept as they are; only
        // the data chunk grows, since it ends the file.
        std::string head
            = Chunk("fmt ", Fmt(1, 2, 44100, 16) + Le16(0)) + Chunk("LIST", "INFOnote");
        std::string first = Frames(3, 4, 1);
        WriteBytes(file, Riff(head + Chunk("data", first)));
        // The first sample follows the 12-byte RIFF header, both leading chunks, and the data
        // chunk's own 8-byte header.
        const std::int32_t dataOffset = 12 + static_cast<std::int32_t>(head.size()) + 8;

        TWaveFileInfo info = Wanted(2, 44100, 16);
        ASSERT_TRUE(WaveCreate(file, info, true));
        EXPECT_EQ(info.FrameCount, 3);
        std::string second = Frames(2, 4, 2);
        WriteFrames(info, second);
        ASSERT_TRUE(WaveUpdateHeader(info));
        ASSERT_TRUE(WaveClose(info));

        // The result equals a file built with all five frames, so the RIFF and data sizes were
        // both rewritten in place.
        EXPECT_EQ(ReadBytes(file), Riff(head + Chunk("data", first + second)));
        TWaveFileInfo read;
        ASSERT_TRUE(WaveOpenForRead(file, read));
        EXPECT_EQ(read.DataOffset, dataOffset);
        EXPECT_EQ(read.FrameCount, 5);
    }

    struct RefuseCase {
        const char* what;
        std::string existing;
    };

    void PrintTo(const RefuseCase& c, std::ostream* out) { *out << c.what; }

    class WaveCreateAppendRefuses : public testing::TestWithParam<RefuseCase> { };

    TEST_P(WaveCreateAppendRefuses, aFileItCannotContinueAndLeavesItUntouched)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "take.wav").string();
        WriteBytes(file, GetParam().existing);
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // The format matches, so a recorder asks to append; the refusal keeps the take.
        EXPECT_TRUE(WaveCanAppend(file, info));
        EXPECT_FALSE(WaveCreate(file, info, true));
        // The refusal carries its own code, and no stream is left open.
        EXPECT_EQ(info.ErrorCode, kWaveErrorCannotAppend);
        EXPECT_EQ(info.Stream, nullptr);
        // The wanted format fields are unchanged after the refusal.
        EXPECT_EQ(info.Format.Channels, 2);
        EXPECT_EQ(info.Format.SampleRate, 44100u);
        EXPECT_EQ(info.Format.BitsPerSample, 16);
        // A refused append never touches the file.
        EXPECT_EQ(ReadBytes(file), GetParam().existing);
    }

    // Channels and rate match in every case, but the file cannot be continued in place. Something
    // follows the data, or the stated data size disagrees with the bytes. Or the data is not whole
    // frames, or a 12-bit format states a block align the writer would not derive. Or no data
    // chunk appears before byte 2048.
    INSTANTIATE_TEST_SUITE_P(Cases, WaveCreateAppendRefuses,
        testing::Values(RefuseCase { "a chunk after the data",
                            Riff(kFmt + Chunk("data", Frames(3, 4)) + Chunk("LIST", "INFOnote")) },
            RefuseCase { "a byte after the data", Riff(kFmt + Chunk("data", Frames(3, 4)) + "x") },
            RefuseCase { "frames after a data chunk that states none",
                Riff(kFmt + Chunk("data", "") + Frames(3, 4)) },
            RefuseCase {
                "data that is not whole frames", Riff(kFmt + Chunk("data", Frames(3, 4) + "ab")) },
            RefuseCase { "a block align the writer would not derive",
                Riff(Chunk("fmt ", Fmt(1, 2, 44100, 12, 4)) + Chunk("data", Frames(3, 4))) },
            RefuseCase { "no data chunk before byte 2048",
                Riff(kFmt + Chunk("junk", std::string(2048 - 44, '\0'))) }));

    TEST(WaveCreate, appendToAFileThatEndsEarlyFailsAndLeavesItUntouched)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "cut.wav").string();
        std::string existing = Riff(kFmt + "da");
        WriteBytes(file, existing);
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // A file cut off inside the data chunk header fails with the create-failed code rather
        // than the cannot-append one, and stays untouched.
        EXPECT_FALSE(WaveCreate(file, info, true));
        EXPECT_EQ(info.ErrorCode, kWaveErrorCreateFailed);
        EXPECT_EQ(info.Stream, nullptr);
        EXPECT_EQ(ReadBytes(file), existing);
    }

    TEST(WaveCreate, refusesAFormatItCannotDescribeAndKeepsTheOldFile)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "keep.wav").string();
        const std::string existing = Pcm16Stereo(4);
        WriteBytes(file, existing);
        // Zero channels, zero rate, 4 bits and 40000 channels are each refused before the existing
        // file is emptied.
        const std::tuple<int, std::uint32_t, int> formats[]
            = { { 0, 44100, 16 }, { 2, 0, 16 }, { 2, 44100, 4 }, { 40000, 44100, 16 } };
        for (const auto& [channels, rate, bits] : formats) {
            SCOPED_TRACE(testing::Message()
                << channels << " channels, " << rate << " Hz, " << bits << " bits");
            TWaveFileInfo info = Wanted(
                static_cast<std::uint16_t>(channels), rate, static_cast<std::uint16_t>(bits));
            EXPECT_FALSE(WaveCreate(file, info, false));
            EXPECT_EQ(info.ErrorCode, kWaveErrorCreateFailed);
            EXPECT_EQ(ReadBytes(file), existing);
        }
    }

    TEST(WaveCreate, failsWhenTheFolderDoesNotExist)
    {
        TempFolder folder;
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // Creating in a folder that does not exist fails and leaves no stream.
        EXPECT_FALSE(WaveCreate((folder.Path() / "no" / "take.wav").string(), info, false));
        EXPECT_EQ(info.ErrorCode, kWaveErrorCreateFailed);
        EXPECT_EQ(info.Stream, nullptr);
    }

    TEST(WaveFileLocks, aFileBeingReadIsNotReplacedAndAFileBeingWrittenIsNotRead)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "busy.wav").string();
        const std::string existing = Pcm16Stereo(4);
        WriteBytes(file, existing);

        // Readers take shared locks, so two can read together while a create is refused and the
        // file is kept.
        TWaveFileInfo reader;
        ASSERT_TRUE(WaveOpenForRead(file, reader));
        TWaveFileInfo secondReader;
        EXPECT_TRUE(WaveOpenForRead(file, secondReader));
        TWaveFileInfo writer = Wanted(2, 44100, 16);
        EXPECT_FALSE(WaveCreate(file, writer, false));
        EXPECT_EQ(writer.ErrorCode, kWaveErrorCreateFailed);
        EXPECT_EQ(ReadBytes(file), existing);
        WaveClose(reader);
        WaveClose(secondReader);

        // Once the readers close, the writer's exclusive lock shuts out readers: WaveOpenForRead
        // reports not found, and WaveCanAppend throws the StreamError instead of answering.
        ASSERT_TRUE(WaveCreate(file, writer, false));
        EXPECT_FALSE(WaveOpenForRead(file, reader));
        EXPECT_EQ(reader.ErrorCode, kWaveErrorNotFound);
        TWaveFileInfo wanted = Wanted(2, 44100, 16);
        EXPECT_THROW(WaveCanAppend(file, wanted), StreamError);
        WaveClose(writer);
    }

    // ---- Checking for append ----

    struct CanAppendCase {
        const char* what;
        std::optional<std::string> existing; // none: no file
        bool canAppend;
        std::uint32_t code;
    };

    void PrintTo(const CanAppendCase& c, std::ostream* out) { *out << c.what; }

    class WaveCanAppendCase : public testing::TestWithParam<CanAppendCase> { };

    // Only channels and sample rate decide; a file of another bit depth still counts as
    // appendable, no stream is left open, and the file is not changed.
    TEST_P(WaveCanAppendCase, answersFromChannelsAndRate)
    {
        const CanAppendCase& c = GetParam();
        TempFolder folder;
        std::string file = (folder.Path() / "take.wav").string();
        if (c.existing)
            WriteBytes(file, *c.existing);
        // Asks for 24 bits while the files hold 16, which shows that depth is not compared.
        TWaveFileInfo info = Wanted(2, 44100, 24);
        EXPECT_EQ(WaveCanAppend(file, info), c.canAppend);
        EXPECT_EQ(info.ErrorCode, c.code);
        EXPECT_EQ(info.Stream, nullptr);
        EXPECT_EQ(info.Format.BitsPerSample, 24);
        if (c.existing) {
            EXPECT_EQ(ReadBytes(file), *c.existing);
        }
    }

    // A missing file can be appended to. A mismatched format answers false with no code, while a
    // non-RIFF file answers false with parse code 3.
    INSTANTIATE_TEST_SUITE_P(Cases, WaveCanAppendCase,
        testing::Values(CanAppendCase { "missing file", std::nullopt, true, 0 },
            CanAppendCase { "same channels and rate, other bit depth", Pcm16Stereo(3), true, 0 },
            CanAppendCase { "another sample rate",
                Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16)) + Chunk("data", Frames(3, 4))), false, 0 },
            CanAppendCase { "another channel count",
                Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Frames(3, 2))), false, 0 },
            CanAppendCase { "not a RIFF file", "RIFX" + Le32(4) + "WAVE", false, 3 }));

    TEST(WaveCanAppend, passesOnAnErrorReadingTheFile)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "cut.wav").string();
        // A file ending before any data chunk makes WaveCanAppend throw rather than answer false.
        WriteBytes(file, Riff(kFmt));
        TWaveFileInfo info = Wanted(2, 44100, 16);
        EXPECT_THROW(WaveCanAppend(file, info), StreamError);
    }

    // ---- Header writes ----

    // A stream on a disk with room for `capacity` bytes.
    class FullDisk : public MemoryStream {
    public:
        explicit FullDisk(std::size_t capacity)
            : capacity_(capacity)
        {
        }
        void Write(const void* data, std::size_t count) override
        {
            // A write that would end past the capacity throws before storing any of its bytes.
            if (static_cast<std::size_t>(Position()) + count > capacity_)
                throw StreamError("disk full");
            MemoryStream::Write(data, count);
        }

    private:
        // The number of bytes the disk can hold, counted from position 0.
        std::size_t capacity_;
    };

    TEST(WaveWriteHeader, aFailedWriteClosesTheRecordWithDataWriteFailed)
    {
        // Each capacity below 44 makes the header write fail at a different point; each must close
        // the record with the write-failed code and drop the stream. At exactly 44 the header
        // fits.
        for (std::size_t capacity : { 0, 20, 36, 43 }) {
            SCOPED_TRACE(capacity);
            TWaveFileInfo info = Wanted(2, 44100, 16);
            info.Stream = std::make_unique<FullDisk>(capacity);
            EXPECT_FALSE(WaveWriteHeader(info));
            EXPECT_EQ(info.ErrorCode, kWaveErrorWriteFailed);
            EXPECT_EQ(info.Stream, nullptr);
        }
        TWaveFileInfo info = Wanted(2, 44100, 16);
        info.Stream = std::make_unique<FullDisk>(44);
        EXPECT_TRUE(WaveWriteHeader(info));
    }

    TEST(WaveUpdateHeader, failsWithFileNotOpenWithoutAStream)
    {
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // Without a stream the update fails with the not-open code, and WaveClose then has nothing
        // to close and returns false.
        EXPECT_FALSE(WaveUpdateHeader(info));
        EXPECT_EQ(info.ErrorCode, kWaveErrorNotOpen);
        EXPECT_FALSE(WaveClose(info));
    }

    TEST(WaveWriteHeader, statesAtMostTheLastWholeFrameThatFitsTheRiffSize)
    {
        TWaveFileInfo info = Wanted(2, 44100, 16);
        // INT32_MAX frames of 4 bytes would overflow the 32-bit RIFF size, so the stated data size
        // is capped at the largest multiple of 4 for which 36 + data still fits in 32 bits.
        info.FrameCount = std::numeric_limits<std::int32_t>::max();
        info.Stream = std::make_unique<MemoryStream>();
        ASSERT_TRUE(WaveWriteHeader(info));
        // The header bytes are read straight from the memory stream, with no file involved.
        const auto& written = static_cast<MemoryStream&>(*info.Stream).Bytes();
        std::string bytes(written.begin(), written.end());
        const std::uint32_t data = (0xFFFFFFFFu - 36) / 4 * 4;
        EXPECT_EQ(Le32At(bytes, 40), data);
        EXPECT_EQ(Le32At(bytes, 4), 36 + data);
    }

    // ---- Float files ----

    TEST(WaveCreateFloat, writesTagThreeAndReadsBackWhenFloatIsAccepted)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "render.wav").string();
        // Bits is 0 here; the header check below shows WaveCreateFloat writes 32-bit float on its
        // own.
        TWaveFileInfo info = Wanted(2, 48000, 0);
        ASSERT_TRUE(WaveCreateFloat(file, info));
        EXPECT_TRUE(info.IeeeFloat);
        // Six floats are three stereo frames of 8 bytes, 24 data bytes in all.
        const float samples[] = { 0.5f, -0.25f, 1.0f, -1.0f, 0.0f, 0.125f };
        std::string frames(sizeof samples, '\0');
        std::memcpy(frames.data(), samples, sizeof samples);
        WriteFrames(info, frames);
        ASSERT_TRUE(WaveUpdateHeader(info));
        ASSERT_TRUE(WaveClose(info));

        std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes.substr(0, 44),
            "RIFF" + Le32(36 + 24) + "WAVEfmt " + Le32(16) + Fmt(3, 2, 48000, 32) + "data"
                + Le32(24));
        // The block align at byte 32 is 8: two channels of four bytes.
        EXPECT_EQ(Le16At(bytes, 32), 8);

        TWaveFileInfo pcmReader;
        // A reader that accepts only PCM refuses the float file as corrupt.
        EXPECT_FALSE(WaveOpenForRead(file, pcmReader));
        EXPECT_EQ(pcmReader.ErrorCode, kWaveErrorCorrupt);

        TWaveFileInfo reader;
        // Accepting float gives the same three frames back bit for bit.
        ASSERT_TRUE(WaveOpenForRead(file, reader, WaveSampleFormats::PcmOrFloat));
        EXPECT_TRUE(reader.IeeeFloat);
        EXPECT_EQ(reader.FrameCount, 3);
        float read[6];
        reader.Stream->ReadExact(read, sizeof read);
        EXPECT_EQ(std::memcmp(read, samples, sizeof read), 0);
    }

    TEST(WaveCreate, aRecordThatReadAFloatFileWritesPcm)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "pcm.wav").string();
        TWaveFileInfo info = Wanted(1, 8000, 16);
        // A stale IeeeFloat flag left over from reading a float file is cleared by WaveCreate,
        // which writes tag 1.
        info.IeeeFloat = true;
        ASSERT_TRUE(WaveCreate(file, info, false));
        EXPECT_FALSE(info.IeeeFloat);
        EXPECT_EQ(info.Format.FormatTag, 1);
        WaveClose(info);
        // The format tag sits at byte 20, right after the 12-byte RIFF header and the 8-byte
        // format chunk header.
        EXPECT_EQ(Le16At(ReadBytes(file), 20), 1);
    }

    // ---- Messages ----

    TEST(WaveErrorMessage, namesTheFileAndTheTextOfTheCode)
    {
        // Codes 1 to 14 each have a text, while 0, 15 and larger codes give an empty one, which
        // leaves just the name and a colon.
        const std::pair<std::uint32_t, std::string> texts[] = {
            { 0, "" },
            { 1, "File not open!" },
            { 2, "File not found!" },
            { 3, "No Riff File!" },
            { 4, "No Wave File!" },
            { 5, "File is corrupt!" },
            { 6, "Bad Format Chunk!" },
            { 7, "No Format Chunk!" },
            { 8, "Unknow File format!" },
            { 9, "File format is not supported!" },
            { 10, "File creation failed!" },
            { 11, "Data write failed, Disk may be full!" },
            { 12, "System Overload, can\xC2\xB4t stream to File!" },
            { 13, "\"WAV\"-Resource not found!" },
            { 14, "Cannot append: the sample data is not at the end of the file!" },
            { 15, "" },
            { 0xFFFFFFFF, "" },
        };
        for (const auto& [code, text] : texts)
            EXPECT_EQ(WaveErrorMessage(code, "/tmp/a.wav"), "/tmp/a.wav: " + text) << code;
    }

} // namespace
} // namespace nd
