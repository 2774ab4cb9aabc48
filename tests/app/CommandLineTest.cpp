// The command line: the modes it selects, the render and play settings it reads, and the errors
// that send the user back to the usage text.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd {
namespace {

    using Args = std::vector<std::string>;

    // Each case pairs an argument list with the mode and file the parser must report. The empty
    // list and a lone file name both give Gui, so a bare file opens in the window. With --dump,
    // the argument after it is reported as the file.
    TEST(CommandLine, theExistingModesAreSelectedAsBefore)
    {
        struct Case {
            Args args;
            CommandLine::Mode mode;
            std::string file;
        };
        const Case cases[] = {
            { {}, CommandLine::Mode::Gui, "" },
            { { "Sheet.NBX" }, CommandLine::Mode::Gui, "Sheet.NBX" },
            { { "--dump", "a.nbx" }, CommandLine::Mode::Dump, "a.nbx" },
            { { "--list-devices" }, CommandLine::Mode::ListDevices, "" },
            { { "--help" }, CommandLine::Mode::Help, "" },
            { { "--version" }, CommandLine::Mode::Version, "" },
        };
        // All cases run in one test, so each failure message prints the argument list to show
        // which case broke.
        for (const Case& c : cases) {
            const CommandLine cl = ParseCommandLine(c.args);
            EXPECT_EQ(cl.mode, c.mode) << testing::PrintToString(c.args);
            EXPECT_EQ(cl.file, c.file) << testing::PrintToString(c.args);
        }
    }

    // The output file follows --render and the sheet comes last as a plain argument, with every
    // setting in between. The two --set options must both be kept, first to last, so a later --set
    // is added to the list and does not replace the earlier one.
    TEST(CommandLine, renderReadsEverySettingAndKeepsTheAssignmentsInOrder)
    {
        const CommandLine cl = ParseCommandLine(
            { "--render", "out.wav", "--seconds", "2.5", "--input", "in.wav", "--rate", "48000",
                "--block", "512", "--channels", "4", "--set", "Cloud.zmDXPDelay.OffSet=0.5",
                "--set", "VolCloudL.zmDXVolumedB=-6", "--bench", "My.nbx" });
        // ASSERT rather than EXPECT: if the mode is not Render the render fields mean nothing, so
        // the test stops here and prints the parser's error text.
        ASSERT_EQ(cl.mode, CommandLine::Mode::Render) << cl.error;
        const RenderOptions& r = cl.render;
        EXPECT_EQ(r.outputFile, "out.wav");
        EXPECT_DOUBLE_EQ(r.seconds, 2.5);
        EXPECT_EQ(r.inputFile, "in.wav");
        EXPECT_EQ(r.rate, 48000);
        EXPECT_EQ(r.blockSize, 512);
        EXPECT_EQ(r.channels, 4);
        EXPECT_EQ(
            r.assignments, (Args { "Cloud.zmDXPDelay.OffSet=0.5", "VolCloudL.zmDXVolumedB=-6" }));
        EXPECT_TRUE(r.bench);
        EXPECT_EQ(r.sheetFile, "My.nbx");
    }

    TEST(CommandLine, renderDefaultsToStereoAt44100InBlocksOf256WithoutASheet)
    {
        // --seconds comes before --render here, so settings are accepted ahead of the mode flag.
        // Only the output file and the time are given, so every other field shows its default.
        const CommandLine cl = ParseCommandLine({ "--seconds", "1", "--render", "o.wav" });
        ASSERT_EQ(cl.mode, CommandLine::Mode::Render) << cl.error;
        EXPECT_EQ(cl.render.rate, 44100);
        EXPECT_EQ(cl.render.blockSize, 256);
        EXPECT_EQ(cl.render.channels, 2);
        EXPECT_FALSE(cl.render.bench);
        EXPECT_TRUE(cl.render.sheetFile.empty());
        EXPECT_TRUE(cl.render.inputFile.empty());
        // The .wav extension picks the Wave container. With neither --bits nor --float it writes
        // 16-bit integer samples.
        EXPECT_EQ(cl.render.outputFormat.container, RenderContainer::Wave);
        EXPECT_EQ(cl.render.outputFormat.samples, RenderSampleFormat::Pcm16);
        EXPECT_FALSE(cl.render.allowMissing);
    }

    // The extension is matched without regard to case, as O.MP3 and o.Wav show. --float gives
    // Float32 even next to --bits 32, while --float with --bits 16 is an error in the error cases
    // below.
    TEST(CommandLine, theOutputFileKindFollowsItsExtensionAndTheWaveSamplesTheirOptions)
    {
        struct Case {
            Args extra;
            RenderContainer container;
            RenderSampleFormat samples;
        };
        const Case cases[] = {
            { { "o.flac" }, RenderContainer::Flac, RenderSampleFormat::Pcm16 },
            { { "O.MP3" }, RenderContainer::Mp3, RenderSampleFormat::Pcm16 },
            { { "o.Wav", "--bits", "24" }, RenderContainer::Wave, RenderSampleFormat::Pcm24 },
            { { "o.wav", "--bits", "32" }, RenderContainer::Wave, RenderSampleFormat::Pcm32 },
            { { "o.wav", "--float" }, RenderContainer::Wave, RenderSampleFormat::Float32 },
            { { "o.wav", "--float", "--bits", "32" }, RenderContainer::Wave,
                RenderSampleFormat::Float32 },
        };
        for (const Case& c : cases) {
            // The fixed prefix ends with --render, so the first extra element of each case becomes
            // its output file. --allow-missing is in every prefix, so it is checked to be accepted
            // with each container and sample format.
            Args args = { "--seconds", "1", "--allow-missing", "--render" };
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            const CommandLine cl = ParseCommandLine(args);
            ASSERT_EQ(cl.mode, CommandLine::Mode::Render) << cl.error;
            // c.extra[0] is always the output file name, which is enough to tell the cases apart.
            EXPECT_EQ(cl.render.outputFormat.container, c.container) << c.extra[0];
            EXPECT_EQ(cl.render.outputFormat.samples, c.samples) << c.extra[0];
            EXPECT_TRUE(cl.render.allowMissing);
        }
        // Ten channels is the largest Wave count accepted. The error cases reject 11 with the text
        // "from 1 to 10".
        EXPECT_EQ(ParseCommandLine({ "--render", "o.wav", "--seconds", "1", "--channels", "10" })
                      .render.channels,
            10)
            << "one channel per output";
    }

    // Each case gives the device kind, the name after the kind's colon, the time (0.0 when
    // --seconds is absent), the --set list and the sheet.
    TEST(CommandLine, playReadsTheDeviceTheTimeTheAssignmentsAndTheSheet)
    {
        using Device = PlayOptions::Device;
        struct Case {
            Args args;
            Device device;
            std::string deviceName;
            double seconds;
            Args assignments;
            std::string sheet;
        };
        // Both a missing --device and a plain "alsa" give Alsa named "default", while a plain
        // "jack" leaves the name empty. The split happens at the first colon only:
        // "alsa:hw:CARD=PCH,DEV=0" keeps "hw:CARD=PCH,DEV=0" whole as the name. A .nbl file is
        // accepted as the sheet as well.
        const Case cases[] = {
            { { "--play" }, Device::Alsa, "default", 0.0, {}, "" },
            { { "--play", "--device", "alsa" }, Device::Alsa, "default", 0.0, {}, "" },
            { { "--device", "alsa:hw:CARD=PCH,DEV=0", "--play" }, Device::Alsa, "hw:CARD=PCH,DEV=0",
                0.0, {}, "" },
            { { "--play", "--device", "jack", "--seconds", "1.5" }, Device::Jack, "", 1.5, {}, "" },
            { { "--play", "--device", "jack:studio", "My.NBX", "--set", "Cloud.zmDXGenerators=2",
                  "--set", "VolOutL.zmDXVolumedB=0" },
                Device::Jack, "studio", 0.0, { "Cloud.zmDXGenerators=2", "VolOutL.zmDXVolumedB=0" },
                "My.NBX" },
            { { "List.nbl", "--play" }, Device::Alsa, "default", 0.0, {}, "List.nbl" },
        };
        for (const Case& c : cases) {
            const CommandLine cl = ParseCommandLine(c.args);
            const std::string args = testing::PrintToString(c.args);
            ASSERT_EQ(cl.mode, CommandLine::Mode::Play) << args << ": " << cl.error;
            EXPECT_EQ(cl.play.device, c.device) << args;
            EXPECT_EQ(cl.play.deviceName, c.deviceName) << args;
            EXPECT_DOUBLE_EQ(cl.play.seconds, c.seconds) << args;
            EXPECT_EQ(cl.play.assignments, c.assignments) << args;
            EXPECT_EQ(cl.play.sheetFile, c.sheet) << args;
            // --set values given with --play go to play.assignments. The render list must stay
            // empty, so the two modes keep separate lists.
            EXPECT_TRUE(cl.render.assignments.empty()) << args;
        }
    }

    TEST(CommandLine, playTakesTheMidiPortsByNameOrNumber)
    {
        // One port is given by name and the other by number. Both are stored as the exact strings
        // given, so "2" is not turned into an integer.
        const CommandLine cl = ParseCommandLine(
            { "--play", "--midi-in", "nd-keys:out", "--midi-out", "2", "--device", "jack" });
        ASSERT_EQ(cl.mode, CommandLine::Mode::Play) << cl.error;
        EXPECT_EQ(cl.play.midiIn, "nd-keys:out");
        EXPECT_EQ(cl.play.midiOut, "2");
        // Without --midi-in or --midi-out, both port strings stay empty.
        const CommandLine none = ParseCommandLine({ "--play" });
        EXPECT_TRUE(none.play.midiIn.empty() && none.play.midiOut.empty()) << "the options' ports";
    }

    TEST(CommandLine, galleryReadsItsTimeItsPictureFolderAndTheSheet)
    {
        // With no options at all, the gallery neither quits on a timer nor saves pictures, and it
        // has no sheet.
        const CommandLine plain = ParseCommandLine({ "--gallery" });
        ASSERT_EQ(plain.mode, CommandLine::Mode::Gallery) << plain.error;
        EXPECT_EQ(plain.gallery.quitAfterSeconds, 0.0);
        EXPECT_EQ(plain.gallery.screenshotsFolder, "");
        EXPECT_EQ(plain.gallery.sheetFile, "");

        // --quit-after comes before --gallery and the sheet sits between the mode and
        // --screenshots, so gallery settings are read in any position.
        const CommandLine cl = ParseCommandLine(
            { "--quit-after", "2.5", "--gallery", "My.nbx", "--screenshots", "out/shots" });
        ASSERT_EQ(cl.mode, CommandLine::Mode::Gallery) << cl.error;
        EXPECT_DOUBLE_EQ(cl.gallery.quitAfterSeconds, 2.5);
        EXPECT_EQ(cl.gallery.screenshotsFolder, "out/shots");
        EXPECT_EQ(cl.gallery.sheetFile, "My.nbx");
    }

    TEST(CommandLine, builtinNamesTheSheetRenderOrPlayLoadsInsteadOfAFile)
    {
        // --builtin fills builtinSheet and leaves sheetFile empty, for both render and play.
        // Giving a builtin sheet together with a file is an error in the cases below.
        const CommandLine render
            = ParseCommandLine({ "--render", "o.wav", "--seconds", "1", "--builtin", "NEWTHRU" });
        ASSERT_EQ(render.mode, CommandLine::Mode::Render) << render.error;
        EXPECT_EQ(render.render.builtinSheet, "NEWTHRU");
        EXPECT_TRUE(render.render.sheetFile.empty());
        const CommandLine play = ParseCommandLine({ "--builtin", "NEWMUTE", "--play" });
        ASSERT_EQ(play.mode, CommandLine::Mode::Play) << play.error;
        EXPECT_EQ(play.play.builtinSheet, "NEWMUTE");
        EXPECT_TRUE(play.play.sheetFile.empty());
    }

    // Each case must give Mode::Error, and its error text must contain the expected fragment. Only
    // a substring is checked, so the message can hold more words around the option it names.
    TEST(CommandLine, missingOrBadValuesAreErrorsThatNameTheOption)
    {
        struct Case {
            Args args;
            std::string error;
        };
        // When the slot for a value holds another option, the value counts as missing. So
        // "--render --seconds 1" fails on --render, and "--builtin --seconds" and "--screenshots
        // --quit-after" fail the same way. --seconds rejects 0, negatives, trailing text and nan,
        // and --quit-after also rejects inf. --rate rejects 44.1 and 100. MP3 allows at most 2
        // channels and FLAC at most 8. A --set text without a dot, without "=", or with an empty
        // name before the dot is rejected and repeated in the message.
        const Case cases[] = {
            { { "--render" }, "--render needs" },
            { { "--render", "--seconds", "1" }, "--render needs" },
            { { "--render", "o.wav" }, "--render needs --seconds" },
            { { "--render", "o.wav", "--seconds" }, "--seconds needs" },
            { { "--render", "o.wav", "--seconds", "0" }, "--seconds needs" },
            { { "--render", "o.wav", "--seconds", "-1" }, "--seconds needs" },
            { { "--render", "o.wav", "--seconds", "1x" }, "--seconds needs" },
            { { "--render", "o.wav", "--seconds", "nan" }, "--seconds needs" },
            { { "--render", "o.wav", "--seconds", "1", "--rate", "44.1" }, "--rate needs" },
            { { "--render", "o.wav", "--seconds", "1", "--rate", "100" }, "--rate needs" },
            { { "--render", "o.wav", "--seconds", "1", "--block", "8" }, "--block needs" },
            { { "--render", "o.wav", "--seconds", "1", "--block" }, "--block needs" },
            { { "--render", "o.wav", "--seconds", "1", "--channels", "0" }, "--channels needs" },
            { { "--render", "o.wav", "--seconds", "1", "--channels", "11" },
                "from 1 to 10 (the program has 10 outputs)" },
            { { "--render", "o.ogg", "--seconds", "1" },
                "--render writes .wav, .flac or .mp3 files, not o.ogg" },
            { { "--render", "wav", "--seconds", "1" }, ".wav, .flac or .mp3" },
            { { "--render", "o.wav", "--seconds", "1", "--bits", "20" }, "--bits needs 16, 24" },
            { { "--render", "o.wav", "--seconds", "1", "--bits" }, "--bits needs" },
            { { "--render", "o.flac", "--seconds", "1", "--bits", "24" }, "are for .wav files" },
            { { "--render", "o.mp3", "--seconds", "1", "--float" }, "are for .wav files" },
            { { "--render", "o.wav", "--seconds", "1", "--float", "--bits", "16" },
                "cannot be given with --bits 16" },
            { { "--render", "o.mp3", "--seconds", "1", "--channels", "3" }, "at most 2 channels" },
            { { "--render", "o.flac", "--seconds", "1", "--channels", "9" }, "at most 8 channels" },
            { { "--play", "--allow-missing" }, "--allow-missing is an option of --render" },
            { { "--render", "o.wav", "--seconds", "1", "--input" }, "--input needs" },
            { { "--render", "o.wav", "--seconds", "1", "--set" }, "--set needs" },
            { { "--render", "o.wav", "--seconds", "1", "--set", "Cloud=1" }, "Cloud=1" },
            { { "--render", "o.wav", "--seconds", "1", "--set", "Cloud.Gen" }, "Cloud.Gen" },
            { { "--render", "o.wav", "--seconds", "1", "--set", ".x=1" }, ".x=1" },
            { { "--render", "o.wav", "--seconds", "1", "a.nbx", "b.nbx" }, "only one file" },
            { { "--seconds", "1", "a.nbx" }, "--seconds is an option of --render" },
            { { "--dump", "a.nbx", "--bench" }, "--bench is an option of --render" },
            { { "--play", "--device" }, "--device needs" },
            { { "--play", "--device", "oss" }, "--device needs" },
            { { "--play", "--device", "alsa:" }, "--device needs" },
            { { "--play", "--device", "jack:" }, "--device needs" },
            { { "--play", "--device", "Jack" }, "--device needs" },
            { { "--play", "--seconds", "0" }, "--seconds needs" },
            { { "--play", "--set", "Cloud" }, "Cloud" },
            { { "--play", "--bench" }, "--bench is an option of --render" },
            { { "--play", "--rate", "48000" }, "--rate is an option of --render" },
            { { "--render", "o.wav", "--seconds", "1", "--device", "jack" },
                "--device is an option of --play" },
            { { "--device", "jack", "a.nbx" }, "--device is an option of --play" },
            { { "--play", "a.nbx", "b.nbx" }, "only one file" },
            { { "--play", "--builtin" }, "--builtin needs" },
            { { "--play", "--midi-in" }, "--midi-in needs" },
            { { "--play", "--midi-out", "" }, "--midi-out needs" },
            { { "--render", "o.wav", "--seconds", "1", "--midi-in", "0" },
                "--midi-in is an option of --play" },
            { { "--play", "--builtin", "--seconds", "1" }, "--builtin needs" },
            { { "--play", "--builtin", "NEWMUTE", "a.nbx" },
                "cannot be given with the file a.nbx" },
            { { "--builtin", "NEWMUTE" }, "--builtin is an option of --render and --play" },
            { { "--gallery", "--quit-after" }, "--quit-after needs" },
            { { "--gallery", "--quit-after", "0" }, "--quit-after needs" },
            { { "--gallery", "--quit-after", "inf" }, "--quit-after needs" },
            { { "--gallery", "--screenshots" }, "--screenshots needs" },
            { { "--gallery", "--screenshots", "--quit-after", "1" }, "--screenshots needs" },
            { { "--quit-after", "1" }, "--quit-after is an option of --gallery" },
            { { "--play", "--screenshots", "d" }, "--screenshots is an option of --gallery" },
            { { "--gallery", "--seconds", "1" }, "--seconds is an option of --render and --play" },
            { { "--gallery", "a.nbx", "b.nbx" }, "only one file" },
        };
        // The error text is printed along with the arguments, so a wrong message can be seen next
        // to the case that produced it.
        for (const Case& c : cases) {
            const CommandLine cl = ParseCommandLine(c.args);
            EXPECT_EQ(cl.mode, CommandLine::Mode::Error) << testing::PrintToString(c.args);
            EXPECT_NE(cl.error.find(c.error), std::string::npos)
                << testing::PrintToString(c.args) << " gave: " << cl.error;
        }
    }

    // Each option the parser reads, and the .flac and .mp3 extensions, must appear somewhere in
    // UsageText. Only their presence is checked, not where they appear or how they are explained.
    TEST(CommandLine, theUsageTextShowsEveryRenderOption)
    {
        const std::string usage = UsageText();
        for (const char* option : { "--render", "--seconds", "--input", "--rate", "--block",
                 "--channels", "--set", "--bench", "--builtin", "--play", "--device", "--dump",
                 "--list-devices", "--bits", "--float", "--allow-missing", ".flac", ".mp3",
                 "--gallery", "--quit-after", "--screenshots" })
            EXPECT_NE(usage.find(option), std::string::npos) << option;
    }

} // namespace
} // namespace nd
