// What the render command writes: the kind of file its name asks for, one channel as the mix of
// both sides, never over a file it reads, and never silence in place of a missing sound file.
// A file player plays a 1 kHz tone into the graph; what comes out is decoded back with the
// program's own reader.
#include "app/CommandLine.h"
#include "app/RenderCommand.h"

#include "devices/RenderWaveWriter.h"
#include "soundfiles/TzmDXAudioFileReader.h"
#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace nd {
namespace {

    // Renders one second of a 1 kHz tone through RunRenderCommand and inspects the files written.
    // SetUp writes a two-second mono 16-bit tone into the test folder, and ToneOn builds options
    // that make File1 play it dry on one side. Render runs the command with temporary files for
    // out and err and keeps err's text in errors. Decode reads a result back through
    // TzmDXAudioFileReader into interleaved 16-bit samples, and Decoded::Tone measures the 1 kHz
    // level of one channel.
    constexpr double kToneHz = 1000.0;
    constexpr int kSourceRate = 44100;
    constexpr double kToneAmplitude = 8000.0;

    struct Decoded {
        int rate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples; // interleaved

        // One channel, from the given second on (past the player's fade-in).
        std::vector<std::int16_t> Channel(int channel, double fromSeconds = 0.25) const
        {
            std::vector<std::int16_t> one;
            // Index of the channel's first sample. At 48000 Hz, 0.25 s and two channels, frame
            // 12000 starts at sample 24000, plus the channel; the loop then steps one frame at a
            // time.
            const auto first = static_cast<std::size_t>(fromSeconds * rate) * channels;
            for (std::size_t i = first + channel; i < samples.size(); i += channels)
                one.push_back(samples[i]);
            return one;
        }
        double Tone(int channel) const
        {
            return test::ToneAmplitude(Channel(channel), kToneHz, rate);
        }
    };

    Decoded Decode(const std::string& path)
    {
        TzmDXAudioFileReader reader(path);
        Decoded d;
        d.rate = static_cast<int>(reader.Format().SampleRate);
        d.channels = reader.Format().Channels;
        // Length() counts frames, hence the product with channels. Samples are asked for as 16-bit
        // values whatever the file stores, and Read takes and returns a byte count.
        d.samples.resize(static_cast<std::size_t>(reader.Length()) * d.channels);
        const auto bytes = static_cast<std::uint32_t>(d.samples.size() * sizeof(std::int16_t));
        EXPECT_EQ(reader.Read(d.samples.data(), bytes), bytes) << path;
        return d;
    }

    struct RenderOutput : ::testing::Test {
        test::TempFolder folder;
        // Built from folder, which is declared above and so already exists.
        std::string source = PathOf("tone.wav");
        std::string errors; // what the last render wrote on err

        void SetUp() override
        {
            // Two seconds of mono 16-bit tone at 44100 Hz, longer than any render here, so the
            // player never runs out.
            RenderWaveWriter writer(source, 1, kSourceRate, RenderSampleFormat::Pcm16);
            writer.Append(test::Sine(kToneHz, kSourceRate, 2 * kSourceRate, kToneAmplitude));
            writer.Finish();
        }
        std::string PathOf(const std::string& name) const
        {
            return (folder.Path() / name).string();
        }

        // One second of the tone, dry, on one side only: the dry volumes are taken out of their
        // group, so that the other side's stays closed.
        RenderOptions ToneOn(char side, const std::string& output) const
        {
            RenderOptions options;
            options.outputFile = output;
            // The container comes from the output's extension; every name the tests pass ends in
            // one the render knows.
            options.outputFormat.container = *RenderContainerOfPath(output);
            options.seconds = 1.0;
            // File1 plays the source at 0 dB, centred. Both dry volumes leave their group, so
            // opening only the named side leaves the other shut. Both outputs are at 0 dB.
            options.assignments = { "File1.zmDXFilename=" + source, "File1.zmDXPlay=true",
                "VolFile1.zmDXVolumedB=0", "PanFile1.zmDXPan=0.5", "VolThruL.zmDXGroup=0",
                "VolThruR.zmDXGroup=0", std::string("VolThru") + side + ".zmDXVolumedB=0",
                "VolOutL.zmDXVolumedB=0", "VolOutR.zmDXVolumedB=0" };
            return options;
        }
        int Render(const RenderOptions& options)
        {
            std::FILE* out = std::tmpfile();
            std::FILE* err = std::tmpfile();
            const int status = RunRenderCommand(options, out, err);
            // The command wrote err from its start. Rewinding lets the whole text be read into
            // errors before both temporary files are closed, which also removes them.
            std::rewind(err);
            errors.clear();
            for (int c; (c = std::fgetc(err)) != EOF;)
                errors += static_cast<char>(c);
            std::fclose(out);
            std::fclose(err);
            return status;
        }
    };

    TEST_F(RenderOutput, eachKindOfFileHoldsTheToneAtTheRateAndChannelsAsked)
    {
        struct Case {
            std::string name;
            RenderSampleFormat samples;
            std::string magic; // the first bytes of a file of its kind
            int bits; // of a wave file
        };
        const Case cases[] = {
            { "pcm16.wav", RenderSampleFormat::Pcm16, "RIFF", 16 },
            { "pcm24.wav", RenderSampleFormat::Pcm24, "RIFF", 24 },
            { "pcm32.wav", RenderSampleFormat::Pcm32, "RIFF", 32 },
            { "float.wav", RenderSampleFormat::Float32, "RIFF", 32 },
            { "tone.flac", RenderSampleFormat::Pcm16, "fLaC", 0 },
            { "tone.mp3", RenderSampleFormat::Pcm16, "\xFF", 0 }, // a frame, no tag before it
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            RenderOptions options = ToneOn('L', PathOf(c.name));
            // 48000 differs from the source's 44100, so the render must resample.
            options.rate = 48000;
            options.outputFormat.samples = c.samples;
            ASSERT_EQ(Render(options), 0) << errors;
            EXPECT_EQ(test::ReadBytes(options.outputFile).substr(0, c.magic.size()), c.magic);

            const Decoded d = Decode(options.outputFile);
            EXPECT_EQ(d.rate, 48000);
            ASSERT_EQ(d.channels, 2);
            // Two channels, so half the samples are frames: one second at 48000, within 1 %.
            EXPECT_NEAR(d.samples.size() / 2.0, 48000.0, 48000.0 * 0.01);
            const double left = d.Tone(0);
            // Above 500 on the left and, on the right, below a hundredth of that, about 40 dB
            // down.
            EXPECT_GT(left, kToneAmplitude / 16) << "the tone is heard";
            EXPECT_LT(d.Tone(1), left / 100) << "and only on its side";
            // Only wave files have a header to check; the FLAC and MP3 cases give 0 bits.
            if (c.bits == 0)
                continue;
            TWaveFileInfo info;
            ASSERT_TRUE(WaveOpenForRead(options.outputFile, info, WaveSampleFormats::PcmOrFloat));
            WaveClose(info);
            EXPECT_EQ(info.Format.BitsPerSample, c.bits);
            // Float samples must be marked as IEEE float; the PCM kinds must not.
            EXPECT_EQ(info.IeeeFloat, c.samples == RenderSampleFormat::Float32);
        }
    }

    // (L + R) / 2: a tone on one side only is heard in the mono file at half its level there.
    TEST_F(RenderOutput, oneChannelIsTheMixOfBothSides)
    {
        for (const char side : { 'L', 'R' }) {
            SCOPED_TRACE(side);
            const std::string stereoFile = PathOf(std::string("stereo") + side + ".wav");
            ASSERT_EQ(Render(ToneOn(side, stereoFile)), 0) << errors;
            const double onItsSide = Decode(stereoFile).Tone(side == 'L' ? 0 : 1);
            ASSERT_GT(onItsSide, kToneAmplitude / 16);

            RenderOptions mono = ToneOn(side, PathOf(std::string("mono") + side + ".wav"));
            mono.channels = 1;
            ASSERT_EQ(Render(mono), 0) << errors;
            const Decoded d = Decode(mono.outputFile);
            ASSERT_EQ(d.channels, 1);
            // The mono sample is (L + R) / 2 with one side silent, so the level halves: 20
            // log10(0.5) is about -6.02 dB.
            EXPECT_NEAR(test::RatioDb(d.Tone(0), onItsSide), -6.02, 0.1);
        }
    }

    TEST_F(RenderOutput, theOutputMayNotBeAFileTheRenderReadsOrWrites)
    {
        RenderOptions sheetMaker = ToneOn('L', PathOf("first.wav"));
        sheetMaker.saveSheetFile = PathOf("Sheet.nbx");
        // This render saves Sheet.nbx, so the first case has a real sheet to name by another path.
        ASSERT_EQ(Render(sheetMaker), 0) << errors;
        std::filesystem::create_directory(folder.Path() / "sub");
        std::filesystem::create_symlink(source, folder.Path() / "link.wav");

        struct Case {
            std::string what;
            std::string output;
            std::function<void(RenderOptions&)> set;
            std::string kept; // the file that must be left as it was
        };
        const std::string sheet = PathOf("Sheet.nbx");
        // Each output names, by another spelling or through a link, a file the render also reads
        // or writes. The render must refuse with status 2, say what the output is, and leave that
        // file's bytes as they were.
        const Case cases[] = {
            { "the sheet, spelt another way", PathOf("sub/../Sheet.nbx"),
                [&](RenderOptions& o) { o.sheetFile = sheet; }, sheet },
            { "the input, through a link", PathOf("link.wav"),
                [&](RenderOptions& o) { o.inputFile = source; }, source },
            { "the sheet saved", PathOf("saved.wav"),
                [&](RenderOptions& o) { o.saveSheetFile = PathOf("./saved.wav"); }, "" },
            { "a sound file played", PathOf("./tone.wav"), [](RenderOptions&) {}, source },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            RenderOptions options = ToneOn('L', PathOf("unused.wav"));
            options.outputFile = c.output;
            c.set(options);
            if (c.kept.empty()) // a file to be written twice exists only as its two names
                test::WriteBytes(c.output, "old");
            const std::string before = test::ReadBytes(c.kept.empty() ? c.output : c.kept);
            EXPECT_EQ(Render(options), 2);
            EXPECT_NE(errors.find("the output " + c.output + " is "), std::string::npos) << errors;
            EXPECT_EQ(test::ReadBytes(c.kept.empty() ? c.output : c.kept), before);
        }
    }

    TEST_F(RenderOutput, aSoundFileThatCannotBeOpenedStopsTheRenderUnlessAllowed)
    {
        // A sheet whose sound file went away, and a --set naming one that never was.
        const std::string gone = PathOf("gone.wav");
        // A real file at first, so the saved sheet records it; it is removed once the sheet is
        // written.
        std::filesystem::copy_file(source, gone);
        RenderOptions sheetMaker = ToneOn('L', PathOf("first.wav"));
        sheetMaker.assignments.push_back("File1.zmDXFilename=" + gone);
        sheetMaker.saveSheetFile = PathOf("Gone.nbx");
        ASSERT_EQ(Render(sheetMaker), 0) << errors;
        std::filesystem::remove(gone);

        // Only a sheet and an output are given, so File1 gets the missing name from the sheet
        // alone.
        RenderOptions fromSheet;
        fromSheet.outputFile = PathOf("fromSheet.wav");
        fromSheet.seconds = 0.5;
        fromSheet.sheetFile = PathOf("Gone.nbx");
        RenderOptions fromSet = ToneOn('L', PathOf("fromSet.wav"));
        fromSet.assignments.push_back("File1.zmDXFilename=/nonexistent/never.wav");
        // options is a copy for each pair, so setting allowMissing below does not carry over to
        // the next pair.
        for (auto [options, missing] : { std::pair { fromSheet, std::string("gone.wav") },
                 std::pair { fromSet, std::string("/nonexistent/never.wav") } }) {
            SCOPED_TRACE(missing);
            // Status 1, with a message naming the program, the node and the missing file and
            // pointing at --allow-missing, and no output file is left.
            EXPECT_EQ(Render(options), 1);
            EXPECT_NE(errors.find("nimbulodovo: File1: "), std::string::npos) << errors;
            EXPECT_NE(errors.find(missing), std::string::npos) << errors;
            EXPECT_NE(errors.find("--allow-missing"), std::string::npos) << errors;
            EXPECT_FALSE(std::filesystem::exists(options.outputFile)) << "nothing is written";

            options.allowMissing = true;
            // With allowMissing the render succeeds and writes its output, yet the missing file is
            // still reported.
            EXPECT_EQ(Render(options), 0) << errors;
            EXPECT_NE(errors.find(missing), std::string::npos) << "still said: " << errors;
            EXPECT_TRUE(std::filesystem::exists(options.outputFile));
        }
    }

} // namespace
} // namespace nd
