// The render's capture input: a file of any type the file players decode, at any rate, plays
// into the graph at the tone it holds.
#include "app/CommandLine.h"
#include "app/RenderCommand.h"

#include "soundfiles/WaveBytes.h"
#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace nd {
namespace {

    constexpr double kToneHz = 1000.0;
    constexpr double kSeconds = 1.0;

    // A sine at half scale, as 24-bit stereo frames.
    std::string Sine24(int rate)
    {
        std::string bytes;
        const auto frames = static_cast<std::size_t>(kSeconds * rate);
        for (const std::int32_t v : test::Sine(kToneHz, rate, frames, 0.5 * 8388607.0)) {
            for (int c = 0; c < 2; ++c)
                bytes += std::string { static_cast<char>(v), static_cast<char>(v >> 8),
                    static_cast<char>(v >> 16) };
        }
        return bytes;
    }

    // A 24-bit stereo file with the extensible header sox writes.
    void WriteSoxStyle24(const std::string& path, int rate)
    {
        test::WriteBytes(path,
            test::Riff(test::Chunk("fmt ", test::ExtensibleFmt(1, 2, rate, 24, 24))
                + test::Chunk("data", Sine24(rate))));
    }

    // The same tone encoded by the ffmpeg command (installed by the setup script).
    void Encode(const std::string& path, int rate, const std::string& codec)
    {
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                    "sine=frequency="
            + std::to_string(static_cast<int>(kToneHz)) + ":sample_rate=" + std::to_string(rate)
            + ":duration=" + std::to_string(kSeconds) + " -c:a " + codec + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    struct InputCase {
        const char* what;
        const char* file;
        std::function<void(const std::string& path, int rate)> make;
        int fileRate;
        int renderRate;
    };

    void PrintTo(const InputCase& c, std::ostream* out) { *out << c.what; }

    class CaptureInput : public testing::TestWithParam<InputCase> { };

    // The input through the pass-through sheet: the left output carries the file's tone at its
    // own pitch, not at the pitch its samples would have if played at the render rate.
    TEST_P(CaptureInput, playsTheFilesToneAtItsOwnPitch)
    {
        const InputCase& c = GetParam();
        test::TempFolder folder;
        const std::string input = (folder.Path() / c.file).string();
        c.make(input, c.fileRate);
        ASSERT_FALSE(HasFatalFailure());
        RenderOptions options;
        options.inputFile = input;
        options.outputFile = (folder.Path() / "out.wav").string();
        options.seconds = kSeconds;
        options.rate = c.renderRate;
        options.builtinSheet = "NEWTHRU";
        std::FILE* quiet = std::tmpfile();
        ASSERT_EQ(RunRenderCommand(options, quiet, quiet), 0);
        std::fclose(quiet);

        TWaveFileInfo info;
        ASSERT_TRUE(WaveOpenForRead(options.outputFile, info));
        std::vector<std::int16_t> frames(
            static_cast<std::size_t>(info.FrameCount) * info.Format.Channels);
        info.Stream->ReadExact(frames.data(), frames.size() * sizeof(std::int16_t));
        WaveClose(info);
        // The left channel, from 0.2 s on (the sheet's volumes open first) to 0.9 s.
        std::vector<std::int16_t> left;
        for (int n = c.renderRate / 5; n < c.renderRate * 9 / 10; ++n)
            left.push_back(frames[static_cast<std::size_t>(n) * info.Format.Channels]);
        const double tone = test::ToneAmplitude(left, kToneHz, c.renderRate);
        EXPECT_GT(tone, 1000.0);
        // Where the rates differ, the file's samples played as they stand give another pitch.
        if (c.fileRate != c.renderRate) {
            const double wrongHz = kToneHz * c.renderRate / c.fileRate;
            EXPECT_GT(test::RatioDb(tone, test::ToneAmplitude(left, wrongHz, c.renderRate)), 30.0);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Files, CaptureInput,
        testing::Values(InputCase { "a 24-bit extensible wave file", "sox24.wav", WriteSoxStyle24,
                            44100, 44100 },
            InputCase { "a FLAC file", "tone.flac",
                [](const std::string& p, int rate) { Encode(p, rate, "flac"); }, 44100, 44100 },
            InputCase { "an MP3 file", "tone.mp3",
                [](const std::string& p, int rate) { Encode(p, rate, "libmp3lame"); }, 44100,
                44100 },
            InputCase { "a 48000 Hz wave file in a 44100 Hz render", "tone48k.wav",
                [](const std::string& p, int rate) { Encode(p, rate, "pcm_s16le"); }, 48000,
                44100 },
            InputCase { "a 24-bit extensible 44100 Hz file in a 48000 Hz render", "sox24.wav",
                WriteSoxStyle24, 44100, 48000 }));

} // namespace
} // namespace nd
