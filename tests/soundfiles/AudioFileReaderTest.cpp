/*
 * Tests TzmDXAudioFileReader on one stereo 16-bit tone. The tone is written as a wave file and
 * converted by ffmpeg into the other container and codec types. SoundFiles makes every file once
 * per process in a temporary folder, and any case whose file could not be made is skipped with the
 * reason. The parameterised tests check the reported format, the length against a straight read,
 * each channel's tone level and purity, seeking against the straight read, and reads at the end.
 * Other tests check whole-frame reads and that broken or missing files raise EAudioReadError with
 * a readable message.
 */
#include "soundfiles/TzmDXAudioFileReader.h"

#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace nd {
namespace {

    using test::ReadBytes;
    using test::TempFolder;
    using test::WriteBytes;
    using testing::HasSubstr;

    constexpr int kRate = 44100;
    // A quarter second: 44100 / 4 = 11025 frames.
    constexpr std::int64_t kFrames = kRate / 4;
    constexpr double kToneHz = 1000;
    constexpr double kRightToneHz = 1230;
    constexpr double kLeftAmplitude = 12000;

    // Left: a 1 kHz sine; right: a 1230 Hz sine at half the level, so that swapped channels show.
    // Together they repeat only every 4410 frames, so a frame that lands off shows.
    std::vector<std::int16_t> SourceFrames()
    {
        // Samples are interleaved: left at index n*2, right at n*2+1.
        std::vector<std::int16_t> samples(kFrames * 2);
        for (std::int64_t n = 0; n < kFrames; ++n) {
            double t = static_cast<double>(n) / kRate;
            samples[n * 2] = static_cast<std::int16_t>(
                std::nearbyint(kLeftAmplitude * std::sin(2 * std::numbers::pi * kToneHz * t)));
            samples[n * 2 + 1] = static_cast<std::int16_t>(std::nearbyint(
                kLeftAmplitude / 2 * std::sin(2 * std::numbers::pi * kRightToneHz * t)));
        }
        return samples;
    }

    const std::vector<std::int16_t>& Source()
    {
        // Built on first use and shared; the lossless tests compare decoded samples with it
        // exactly.
        static const std::vector<std::int16_t> source = SourceFrames();
        return source;
    }

    void WriteSourceWave(const std::string& file)
    {
        TWaveFileInfo info;
        info.Format.Channels = 2;
        info.Format.SampleRate = kRate;
        info.Format.BitsPerSample = 16;
        ASSERT_TRUE(WaveCreate(file, info, false));
        info.Stream->Write(Source().data(), Source().size() * sizeof(std::int16_t));
        // The frame count is filled in after the samples are written, and WaveUpdateHeader then
        // writes it into the header.
        info.FrameCount = static_cast<std::int32_t>(kFrames);
        ASSERT_TRUE(WaveUpdateHeader(info));
        WaveClose(info);
    }

    struct FormatCase {
        const char* file;
        // The ffmpeg encoders that make it (empty: our own wave writer) and the output options.
        std::vector<std::string> encoders;
        const char* options;
        bool lossless;
        // The rate the reader should report; the opus case expects 48000, not the source's 44100.
        int rate;
    };

    // Lets gtest print a case by its file name in test output.
    void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.file; }

    // Every type the program's open dialog offers, and the other common ones. The video files
    // carry a small picture track besides the sound.
    const std::vector<FormatCase>& Formats()
    {
        // Input 0 is the wave file and input 1 the generated gray picture, so "-map 1:v" adds the
        // picture track to the video types.
        static const std::vector<FormatCase> formats = {
            { "source.wav", {}, "", true, kRate },
            { "t.aif", { "pcm_s16be" }, "-map 0:a -c:a pcm_s16be -f aiff", true, kRate },
            { "t.au", { "pcm_s16be" }, "-map 0:a -c:a pcm_s16be -f au", true, kRate },
            { "t.flac", { "flac" }, "-map 0:a -c:a flac", true, kRate },
            { "t.avi", { "mpeg4", "pcm_s16le" }, "-map 1:v -map 0:a -c:v mpeg4 -c:a pcm_s16le",
                true, kRate },
            { "t.mp3", { "libmp3lame" }, "-map 0:a -c:a libmp3lame -b:a 192k", false, kRate },
            { "vbr.mp3", { "libmp3lame" }, "-map 0:a -c:a libmp3lame -q:a 5", false, kRate },
            { "t.ogg", { "libvorbis" }, "-map 0:a -c:a libvorbis", false, kRate },
            { "t.opus", { "libopus" }, "-map 0:a -c:a libopus", false, 48000 },
            { "t.m4a", { "aac" }, "-map 0:a -c:a aac", false, kRate },
            { "t.wma", { "wmav2" }, "-map 0:a -c:a wmav2", false, kRate },
            { "t.asf", { "wmav2" }, "-map 0:a -c:a wmav2 -f asf", false, kRate },
            { "t.wmv", { "wmv2", "wmav2" }, "-map 1:v -map 0:a -c:v wmv2 -c:a wmav2", false,
                kRate },
        };
        return formats;
    }

    std::string RunCommand(const std::string& command, int& status)
    {
        std::string output;
        // Standard error is captured along with the output, so ffmpeg's error text becomes the
        // failure reason.
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (!pipe) {
            status = -1;
            return output;
        }
        char buffer[4096];
        // The loop ends when fread returns 0. The status is pclose's wait status, which is 0 only
        // when the command exits with 0.
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        status = pclose(pipe);
        return output;
    }

    // The test files, made once: the source by our own wave writer, every other type from it by
    // one run of the ffmpeg command with an output per type whose encoders the machine has.
    class SoundFiles {
    public:
        static const SoundFiles& Get()
        {
            // A function-local static is built once, so the first test that needs the files pays
            // for the ffmpeg run.
            static const SoundFiles files;
            return files;
        }

        std::string Path(const char* file) const { return (folder_.Path() / file).string(); }

        // Empty when the file was made; otherwise why not.
        std::string Missing(const FormatCase& c) const
        {
            std::string why = MissingEncoder(c);
            // A case without encoders (the source wave) counts as made whatever happened to
            // ffmpeg.
            if (why.empty() && !c.encoders.empty() && !made_)
                why = "ffmpeg failed: " + failure_;
            return why;
        }

    private:
        std::string MissingEncoder(const FormatCase& c) const
        {
            if (c.encoders.empty())
                return {};
            if (!ffmpegRuns_)
                return "the ffmpeg command is not installed";
            for (const std::string& encoder : c.encoders)
                if (!encoders_.contains(encoder))
                    return "ffmpeg has no " + encoder + " encoder";
            return {};
        }

        // One ffmpeg run makes every file; only when it fails are the encoders listed, and the
        // files whose encoders the machine has made again.
        SoundFiles()
        {
            // First try assumes every encoder exists and ffmpeg runs, so a machine that has
            // everything needs a single ffmpeg call.
            WriteSourceWave(Path("source.wav"));
            for (const FormatCase& c : Formats())
                encoders_.insert(c.encoders.begin(), c.encoders.end());
            ffmpegRuns_ = true;
            if (MakeFiles())
                return;
            int status = 0;
            std::istringstream list(RunCommand("ffmpeg -hide_banner -encoders", status));
            // A popen failure gives status -1, which also counts as ffmpeg not running.
            ffmpegRuns_ = status == 0;
            encoders_.clear();
            for (std::string line; std::getline(list, line);) {
                std::istringstream words(line);
                std::string flags;
                std::string name;
                // Encoder lines begin with a six-character flags word followed by the name; lines
                // whose first word has another length are skipped.
                if (words >> flags >> name && flags.size() == 6)
                    encoders_.insert(name);
            }
            // The second run asks only for the types whose encoders were listed. Its result sets
            // made_ and failure_, which Missing reports for those types.
            if (ffmpegRuns_)
                MakeFiles();
        }

        bool MakeFiles()
        {
            // -y lets this run overwrite what a failed first run left, and -nostdin keeps ffmpeg
            // off the test's input. The second input is a 32x32 gray picture at 10 frames a second
            // lasting 0.25 s, the sound's length.
            std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '"
                + Path("source.wav") + "' -f lavfi -i color=c=gray:s=32x32:r=10:d=0.25";
            for (const FormatCase& c : Formats())
                if (!c.encoders.empty() && MissingEncoder(c).empty())
                    command += std::string(" ") + c.options + " '" + Path(c.file) + "'";
            int status = 0;
            // Keeps the whole captured output; with -loglevel error that is only the error lines.
            failure_ = RunCommand(command, status);
            made_ = status == 0;
            return made_;
        }

        TempFolder folder_;
        bool ffmpegRuns_ = false;
        bool made_ = false;
        std::string failure_;
        std::set<std::string> encoders_;
    };

    std::vector<std::int16_t> ReadToEnd(TzmDXAudioFileReader& reader)
    {
        std::vector<std::int16_t> samples;
        // Reads 1000 frames at a time. Read takes and returns byte counts, so bytes / 2 samples
        // are kept, and the loop stops at the first read that returns 0.
        std::vector<std::int16_t> block(1000 * reader.Format().Channels);
        while (std::uint32_t bytes = reader.Read(block.data(), block.size() * 2))
            samples.insert(samples.end(), block.begin(), block.begin() + bytes / 2);
        return samples;
    }

    std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& frames, int channel,
        std::int64_t first, std::int64_t count)
    {
        std::vector<std::int16_t> samples;
        // at() throws when the range runs past the decoded data, so a short file fails the test
        // instead of reading out of range.
        for (std::int64_t n = first; n < first + count; ++n)
            samples.push_back(frames.at(n * 2 + channel));
        return samples;
    }

    double Amplitude(const std::vector<std::int16_t>& samples, double hz, int rate)
    {
        return test::ToneAmplitude(std::span<const std::int16_t>(samples), hz, rate);
    }

    double Rms(const std::vector<std::int16_t>& samples)
    {
        return test::Rms(std::span<const std::int16_t>(samples));
    }

    class AudioFileReaderFormat : public testing::TestWithParam<FormatCase> {
    protected:
        void SetUp() override
        {
            // The first call builds every test file.
            std::string missing = SoundFiles::Get().Missing(GetParam());
            if (!missing.empty())
                GTEST_SKIP() << GetParam().file << " not made: " << missing;
        }
        std::string File() const { return SoundFiles::Get().Path(GetParam().file); }
    };

    TEST_P(AudioFileReaderFormat, deliversTheToneAtItsFrequencyLevelAndLength)
    {
        const FormatCase& c = GetParam();
        TzmDXAudioFileReader reader(File());
        const TWaveFormat& f = reader.Format();
        EXPECT_EQ(reader.FileName(), File());
        EXPECT_EQ(f.FormatTag, kWaveFormatPcm);
        EXPECT_EQ(f.Channels, 2);
        EXPECT_EQ(f.BitsPerSample, 16);
        EXPECT_EQ(f.BlockAlign, 4);
        // A wrong rate would throw off every count below, so it stops the test. Four bytes a frame
        // gives 44100 * 4 = 176400 bytes a second.
        ASSERT_EQ(f.SampleRate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(f.AvgBytesPerSec, static_cast<std::uint32_t>(c.rate * 4));

        std::vector<std::int16_t> frames = ReadToEnd(reader);
        std::int64_t read = static_cast<std::int64_t>(frames.size() / 2);
        EXPECT_EQ(read, reader.Length()) << "the length is what a straight read delivers";
        // The source length scaled to the file's rate: 11025 * 48000 / 44100 = 12000 frames for
        // opus.
        std::int64_t expected = kFrames * c.rate / kRate;
        // Lossy codecs add encoder delay and padding or drop a partial last block.
        EXPECT_NEAR(reader.Length(), expected, c.lossless ? 0 : 2048);
        EXPECT_EQ(reader.Position(), reader.Length());

        // 100 ms from 50 ms on: a whole number of cycles, clear of any fade at either end.
        std::int64_t from = c.rate / 20;
        // At 44100 this is frames 2205 to 6615, 0.1 s: 100 cycles of 1 kHz and 123 of 1230 Hz.
        std::int64_t count = c.rate / 10;
        std::vector<std::int16_t> left = Channel(frames, 0, from, count);
        std::vector<std::int16_t> right = Channel(frames, 1, from, count);
        double leftTone = Amplitude(left, kToneHz, c.rate);
        double rightTone = Amplitude(right, kRightToneHz, c.rate);
        // Left must measure at 12000 within 0.5 dB; right at half that, 20 * log10(0.5) = -6.02
        // dB.
        EXPECT_NEAR(test::RatioDb(leftTone, kLeftAmplitude), 0, 0.5);
        EXPECT_NEAR(test::RatioDb(rightTone, kLeftAmplitude), -6.02, 0.5);
        // Nearly all of the sound is the channel's tone: no noise, no crosstalk, no garbage.
        EXPECT_NEAR(test::RatioDb(Rms(left), leftTone / std::sqrt(2.0)), 0, 0.2);
        EXPECT_NEAR(test::RatioDb(Rms(right), rightTone / std::sqrt(2.0)), 0, 0.2);
    }

    TEST_P(AudioFileReaderFormat, seekLandsOnTheFrameAStraightReadDeliversThere)
    {
        const FormatCase& c = GetParam();
        TzmDXAudioFileReader reader(File());
        std::vector<std::int16_t> straight = ReadToEnd(reader);
        if (c.lossless) {
            // Source() holds all 22050 source samples, so this compares the whole decode.
            EXPECT_EQ(straight, Source()) << "lossless files decode bit-exact";
        }
        constexpr std::int64_t kCount = 300;
        for (std::int64_t frame : { std::int64_t { 0 }, std::int64_t { 1 }, std::int64_t { 999 },
                 reader.Length() / 2 + 7, reader.Length() - kCount, std::int64_t { 441 } }) {
            SCOPED_TRACE(frame);
            ASSERT_EQ(reader.Seek(frame), 0);
            EXPECT_EQ(reader.Position(), frame);
            std::vector<std::int16_t> got(kCount * 2);
            // 300 frames of 4 bytes each: exactly 1200 bytes must come back.
            ASSERT_EQ(reader.Read(got.data(), kCount * 4), kCount * 4);
            EXPECT_EQ(reader.Position(), frame + kCount);
            std::vector<std::int16_t> want(
                straight.begin() + frame * 2, straight.begin() + (frame + kCount) * 2);
            if (c.lossless) {
                EXPECT_EQ(got, want);
            } else {
                // A decoder settles on nearly the same sound after a seek (an AAC decoder's
                // last frames differ by a few tenths of a percent); a frame that lands off
                // differs by the whole level.
                double error = 0;
                for (std::size_t i = 0; i < got.size(); ++i)
                    error += std::pow(got[i] - want[i], 2);
                // The RMS difference must stay below 2% of 12000, that is 240.
                EXPECT_LT(std::sqrt(error / got.size()), 0.02 * kLeftAmplitude);
            }
        }
    }

    TEST_P(AudioFileReaderFormat, readingAtTheEndGivesNothingAndPositionEqualsLength)
    {
        TzmDXAudioFileReader reader(File());
        std::int16_t block[8];
        // A seek past the end still succeeds and leaves the position at Length.
        for (std::int64_t frame : { reader.Length() + 1000, reader.Length() }) {
            ASSERT_EQ(reader.Seek(frame), 0);
            EXPECT_EQ(reader.Position(), reader.Length());
            EXPECT_EQ(reader.Read(block, sizeof block), 0u);
            EXPECT_EQ(reader.Position(), reader.Length());
        }
        ASSERT_EQ(reader.Seek(reader.Length() - 1), 0);
        // Asks for 16 bytes (4 frames) when only one frame remains, so 4 bytes come back.
        EXPECT_EQ(reader.Read(block, sizeof block), 4u) << "one frame was left";
        EXPECT_EQ(reader.Read(block, sizeof block), 0u);
        EXPECT_EQ(reader.Position(), reader.Length());
    }

    // gtest names cannot hold dots, so t.flac runs as Types/AudioFileReaderFormat.x/t_flac.
    INSTANTIATE_TEST_SUITE_P(Types, AudioFileReaderFormat, testing::ValuesIn(Formats()),
        [](const testing::TestParamInfo<FormatCase>& info) {
            std::string name = info.param.file;
            for (char& ch : name)
                if (ch == '.')
                    ch = '_';
            return name;
        });

    TEST(AudioFileReader, readDeliversWholeFramesOnly)
    {
        TzmDXAudioFileReader reader(SoundFiles::Get().Path("source.wav"));
        std::int16_t block[22] {};
        // 3 bytes are less than one 4-byte frame, so nothing is delivered.
        EXPECT_EQ(reader.Read(block, 3), 0u) << "less than a frame asked for";
        EXPECT_EQ(reader.Position(), 0) << "a request below one frame is not the end";
        // 43 bytes cover 10 whole frames and 3 more bytes; only the 40 bytes of whole frames are
        // delivered, leaving block[20] as initialised.
        EXPECT_EQ(reader.Read(block, 10 * 4 + 3), 40u);
        EXPECT_EQ(reader.Position(), 10);
        EXPECT_EQ(block[20], 0) << "nothing written past the whole frames";
        EXPECT_EQ(std::vector<std::int16_t>(block, block + 20),
            std::vector<std::int16_t>(Source().begin(), Source().begin() + 20));
    }

    struct BadFile {
        const char* what;
        // The file's content, made when the test runs; none for a missing file.
        std::string (*bytes)();
        const char* message; // a part of the expected message, or empty for any clear message
        // Links a case to a format, so it is skipped when that file could not be made.
        const char* cutFrom = nullptr; // the test file it is cut from, when it is
    };

    void PrintTo(const BadFile& c, std::ostream* out) { *out << c.what; }

    class AudioFileReaderBadFile : public testing::TestWithParam<BadFile> { };

    TEST_P(AudioFileReaderBadFile, raisesAClearErrorAndNeverDeliversIt)
    {
        const BadFile& c = GetParam();
        for (const FormatCase& format : Formats())
            if (c.cutFrom && format.file == std::string(c.cutFrom)
                && !SoundFiles::Get().Missing(format).empty())
                GTEST_SKIP() << c.cutFrom << " not made: " << SoundFiles::Get().Missing(format);
        TempFolder folder;
        std::string file = (folder.Path() / "bad.wav").string();
        // The missing-file case has no bytes, so nothing is written and the file does not exist.
        if (c.bytes)
            WriteBytes(file, c.bytes());
        try {
            TzmDXAudioFileReader reader(file);
            // The error may come from opening or from reading; either counts, and getting through
            // both fails the test.
            ReadToEnd(reader);
            FAIL() << "no error";
        } catch (const EAudioReadError& error) {
            EXPECT_LT(error.ErrorCode, 0);
            // An empty expected part matches any text, so those cases check only the length and
            // the absence of "Unrecognized".
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_GT(std::string(error.what()).size(), 10u);
            EXPECT_EQ(std::string(error.what()).find("Unrecognized"), std::string::npos);
        }
    }

    std::string Cut(const char* file, std::size_t count)
    {
        return ReadBytes(SoundFiles::Get().Path(file)).substr(0, count);
    }

    std::string CutInHalf(const char* file)
    {
        std::string bytes = ReadBytes(SoundFiles::Get().Path(file));
        return bytes.substr(0, bytes.size() / 2);
    }

    // The 30-byte cut ends inside the 44-byte header. The other wave cut keeps 44 header bytes
    // plus 1000 four-byte frames and then 2 bytes, half of a frame.
    INSTANTIATE_TEST_SUITE_P(Cases, AudioFileReaderBadFile,
        testing::Values(BadFile { "a missing file", nullptr, "No such file" },
            BadFile { "a text file",
                [] { return std::string("Notes for the show: start with the drones.\n"); }, "" },
            BadFile {
                "a wave file cut inside its header", [] { return Cut("source.wav", 30); }, "" },
            BadFile { "a wave file cut inside a frame",
                [] { return Cut("source.wav", 44 + 4000 + 2); }, "" },
            BadFile { "a FLAC file cut in half", [] { return CutInHalf("t.flac"); }, "", "t.flac" },
            BadFile { "an MP3 file cut inside its first frame", [] { return Cut("t.mp3", 300); },
                "", "t.mp3" }));

} // namespace
} // namespace nd
