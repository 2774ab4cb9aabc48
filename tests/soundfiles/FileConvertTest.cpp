/*
 * Tests how TzmDXFileConvert splits a multichannel wave file into one mono wave per channel beside
 * the source, named by MonoSplitFileName. The Split fixture writes hand-built RIFF files into a
 * folder whose name contains a dot, and routes the converter's error, start, notify and stop
 * events into a report list and counters. Setting the file name reads the header. Setting export
 * to true runs the whole split before returning, after which export reads false again. Bad frame
 * layouts, a mono file, a cancel from the notify event, a missing file and errors without a
 * handler are each checked.
 */
#include "soundfiles/TzmDXFileConvert.h"

#include "soundfiles/WaveBytes.h"
#include "soundfiles/WaveFile.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nd {
namespace {

    using test::Chunk;
    using test::Fmt;
    using test::Frames;
    using test::ReadBytes;
    using test::Riff;
    using test::WriteBytes;

    struct Split : ::testing::Test {
        test::TempFolder temp;
        // The dot checks that the channel number goes before the file's extension, not into the
        // folder name.
        std::filesystem::path folder = temp.Path() / "takes.v2"; // a dot in the folder name
        test::RecordingDialogs dialogs;
        Component form { nullptr };
        TzmDXFileConvert* convert = new TzmDXFileConvert(&form);
        struct Report {
            std::uint32_t code;
            std::string action;
            std::string text;
        };
        std::vector<Report> reports;
        int notifies = 0;
        int starts = 0;
        int stops = 0;

        void SetUp() override
        {
            std::filesystem::create_directories(folder);
            convert->OnzmDXError = [this](std::uint32_t code, const std::string& action,
                                       const std::string& text, const std::string&) {
                reports.push_back({ code, action, text });
            };
            convert->OnzmDXExportNotify = [this](Component*) { ++notifies; };
            convert->OnzmDXExportStart = [this](Component*) { ++starts; };
            convert->OnzmDXExportStop = [this](Component*) { ++stops; };
        }

        // Every call overwrites the same take.wav, so each loop case replaces the last one's
        // source.
        std::string Source(const std::string& bytes)
        {
            const std::string path = (folder / "take.wav").string();
            WriteBytes(path, bytes);
            return path;
        }
        std::string Mono(int channel) const
        {
            // Takes the 1-based number that appears in the name; MonoSplitFileName itself takes a
            // 0-based channel.
            return (folder / ("take#" + std::to_string(channel) + ".wav")).string();
        }
    };

    struct DepthCase {
        int bits;
        int frames;
    };

    TEST_F(Split, everyChannelBecomesABitExactMonoFileBesideTheSource)
    {
        // 24-bit stereo reads 996 bytes (166 frames) a piece: 700 frames take several pieces.
        for (const DepthCase c : { DepthCase { 8, 1500 }, DepthCase { 16, 700 },
                 DepthCase { 24, 700 }, DepthCase { 32, 300 } }) {
            SCOPED_TRACE(c.bits);
            const int sampleBytes = c.bits / 8;
            const std::string frames
                = Frames(static_cast<std::size_t>(c.frames), 3 * sampleBytes, c.bits);
            // A chunk after the sample data must not be read as samples.
            const std::string path
                = Source(Riff(Chunk("fmt ", Fmt(1, 3, 32000, static_cast<std::uint16_t>(c.bits)))
                    + Chunk("data", frames) + Chunk("LIST", "INFOISFT\4\0\0\0abc\0")));
            // The LIST chunk after the data must not be counted, so the sample count must equal
            // the frames written.
            convert->SetzmDXFilename(path);
            EXPECT_EQ(convert->zmDXFileChannels(), 3);
            EXPECT_EQ(convert->zmDXFileSampleCount(), c.frames);
            EXPECT_EQ(convert->zmDXBitsPerSample(), c.bits);
            notifies = 0;
            convert->SetzmDXExport(true);
            // Export turns itself back off once the split is done.
            EXPECT_FALSE(convert->zmDXExport());
            // Each channel's samples are written in pieces, so more than three notifies come for
            // three channels.
            EXPECT_GT(notifies, 3);
            EXPECT_EQ(convert->Total(), 0);

            for (int channel = 0; channel < 3; ++channel) {
                TWaveFileInfo mono;
                ASSERT_TRUE(WaveOpenForRead(Mono(channel + 1), mono)) << channel;
                EXPECT_EQ(mono.Format.Channels, 1);
                EXPECT_EQ(mono.Format.SampleRate, 32000u);
                EXPECT_EQ(mono.Format.BitsPerSample, c.bits);
                ASSERT_EQ(mono.FrameCount, c.frames);
                std::string samples(static_cast<std::size_t>(c.frames) * sampleBytes, '\0');
                mono.Stream->ReadExact(samples.data(), samples.size());
                WaveClose(mono);
                std::string expected;
                // Takes channel's sample out of each 3-sample frame: for 16 bits, channel 2 of
                // frame 1 starts at byte (1 * 3 + 2) * 2 = 10.
                for (int f = 0; f < c.frames; ++f)
                    expected += frames.substr(
                        static_cast<std::size_t>(f * 3 + channel) * sampleBytes, sampleBytes);
                ASSERT_EQ(samples, expected) << "channel " << channel;
            }
            // A fourth file would mean a wrong channel count.
            EXPECT_FALSE(std::filesystem::exists(Mono(4)));
        }
        // One start and one stop for each of the four depths, and no errors.
        EXPECT_EQ(starts, 4);
        EXPECT_EQ(stops, 4);
        EXPECT_TRUE(reports.empty());
    }

    struct BadFrameCase {
        const char* what;
        std::string format;
        std::uint32_t code;
        bool refusedOnOpening; // the name is refused already when it is set
    };

    TEST_F(Split, framesOfNoSizeOrAnUnfittingSizeAreRefusedWithAClearError)
    {
        // Only the zero frame size is refused when the name is set; the others are accepted then
        // and refused when the export starts. In the last case, 600 sixteen-bit channels make a
        // 1200-byte frame, which the test expects to be refused as not supported.
        const BadFrameCase cases[] = {
            { "zero frame size", Fmt(1, 3, 44100, 16, 0, 0), kWaveErrorNotFound, true },
            { "frame narrower than its samples", Fmt(1, 3, 44100, 16, 4), kWaveErrorBadFormatChunk,
                false },
            { "frame wider than its samples", Fmt(1, 2, 44100, 16, 6), kWaveErrorBadFormatChunk,
                false },
            { "12-bit samples", Fmt(1, 2, 44100, 12, 2), kWaveErrorBadFormatChunk, false },
            { "frame larger than a piece", Fmt(1, 600, 8000, 16), kWaveErrorNotSupported, false },
        };
        for (const BadFrameCase& c : cases) {
            SCOPED_TRACE(c.what);
            reports.clear();
            const std::string path
                = Source(Riff(Chunk("fmt ", c.format) + Chunk("data", Frames(4, 1200))));
            convert->SetzmDXFilename(path);
            if (!c.refusedOnOpening)
                convert->SetzmDXExport(true);
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].code, c.code);
            EXPECT_EQ(reports[0].action, "File");
            EXPECT_EQ(reports[0].text, WaveErrorMessage(c.code, path));
            // A name refused on opening is cleared; a name refused at export stays set.
            EXPECT_EQ(convert->zmDXFilename(), c.refusedOnOpening ? "" : path);
            EXPECT_FALSE(std::filesystem::exists(Mono(1))) << "no file is created";
        }
    }

    TEST_F(Split, aMonoFileProducesNothing)
    {
        const std::string path
            = Source(Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Frames(100, 2))));
        convert->SetzmDXFilename(path);
        convert->SetzmDXExport(true);
        // Only the source is left in the folder: one channel gives no split file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
        EXPECT_TRUE(reports.empty());
    }

    TEST_F(Split, cancellingFinishesTheCurrentFileAndConvertsNoFurtherChannel)
    {
        const std::string path
            = Source(Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", Frames(1000, 4))));
        convert->SetzmDXFilename(path);
        std::vector<int> percents;
        convert->OnzmDXExportNotify = [&](Component*) {
            percents.push_back(convert->zmDXConvertPerCent());
            // With 250 frames a piece, Total reaches 500 after the second piece, and turning
            // export off inside the notify cancels the run.
            if (convert->Total() >= 500)
                convert->SetzmDXExport(false);
        };
        convert->SetzmDXExport(true);
        TWaveFileInfo first;
        ASSERT_TRUE(WaveOpenForRead(Mono(1), first));
        EXPECT_EQ(first.FrameCount, 500) << "250 frames a piece, cancelled after the second";
        WaveClose(first);
        EXPECT_FALSE(std::filesystem::exists(Mono(2)));
        // 250 and 500 of 1000 frames give 25 and 50 percent; the notify after the cancel sees 0.
        EXPECT_EQ(percents, (std::vector<int> { 25, 50, 0 }));
    }

    TEST_F(Split, aMissingFileIsReportedAndNothingIsLeftSet)
    {
        const std::string path = (folder / "gone.wav").string();
        convert->SetzmDXFilename(path);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, WaveErrorMessage(kWaveErrorNotFound, path));
        EXPECT_EQ(convert->zmDXFilename(), "");
        EXPECT_EQ(convert->zmDXFileChannels(), 0);

        // With no error handler set, the error goes to a dialog, whose caption comes from the
        // language table.
        convert->OnzmDXError = nullptr;
        convert->SetzmDXFilename(path);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].title, LangText("CDX_ErrorCaption"));
    }

    TEST(MonoSplitFileName, putsTheChannelNumberBeforeTheExtension)
    {
        // Channel 0 becomes #1 and channel 9 becomes #10; a name without an extension gets the
        // number at its end.
        EXPECT_EQ(MonoSplitFileName("take.wav", 0), "take#1.wav");
        EXPECT_EQ(MonoSplitFileName("/a/b.c/take.wav", 1), "/a/b.c/take#2.wav");
        EXPECT_EQ(MonoSplitFileName("/a/b.c/take", 9), "/a/b.c/take#10");
    }

} // namespace
} // namespace nd
