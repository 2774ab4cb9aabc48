// Rendering a graph into a wave file in chunks: capture input and output stay in step across
// chunk borders, the GUI thread's posted calls run between chunks, equal graphs give equal
// files, and file players keep up at render speed.
#include "app/OfflineRender.h"
#include "app/CommandLine.h"
#include "app/RenderCommand.h"

#include "engine/ProgramRandom.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXTransChannel.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/OfflineGraph.h"
#include "nodes/TzmDXTransDCO.h"
#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace nd {
namespace {

    struct OfflineRender : ::testing::Test {
        std::filesystem::path folder = std::filesystem::temp_directory_path()
            / ("nd-app-render-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        QueuedGuiDispatcher gui;

        void SetUp() override { std::filesystem::create_directories(folder); }
        void TearDown() override { std::filesystem::remove_all(folder); }
        std::string PathOf(const std::string& name) const { return (folder / name).string(); }

        static std::vector<std::int16_t> ReadBack(const std::string& path, TWaveFileInfo& info)
        {
            EXPECT_TRUE(WaveOpenForRead(path, info));
            std::vector<std::int16_t> samples(
                static_cast<std::size_t>(info.FrameCount) * info.Format.Channels);
            info.Stream->ReadExact(samples.data(), samples.size() * sizeof(std::int16_t));
            WaveClose(info);
            return samples;
        }
        static std::string Bytes(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        }
    };

    TEST_F(OfflineRender, captureInputAndOutputStayInStepAcrossChunkBorders)
    {
        test::OfflineGraph g(44100, 64, 2);
        std::vector<std::int32_t> input(7000);
        for (std::size_t n = 0; n < input.size(); ++n)
            input[n] = static_cast<std::int32_t>(n % 2000) * 16 - 16000;
        g.SetSources({ input });
        g.Output("In0", 0);

        const std::string path = PathOf("thru.wav");
        const OfflineRenderResult result = RenderToWave(*g.device, gui, 9001, path);
        EXPECT_EQ(result.frames, 9001);
        EXPECT_GT(result.RealTimeFactorByCpu(44100), 0.0);
        EXPECT_GT(result.RealTimeFactorByWall(44100), 0.0);
        EXPECT_GE(result.wallSeconds, result.computeSeconds)
            << "the render's clock time covers it all";

        TWaveFileInfo info;
        const auto samples = ReadBack(path, info);
        ASSERT_EQ(info.FrameCount, 9001) << "exactly the frames asked for";
        EXPECT_EQ(info.Format.Channels, 2);
        EXPECT_EQ(info.Format.SampleRate, 44100u);
        for (std::size_t n = 0; n < 9001; ++n) {
            ASSERT_EQ(samples[n * 2], n < input.size() ? input[n] : 0) << "left, frame " << n;
            ASSERT_EQ(samples[n * 2 + 1], 0) << "right has no output node, frame " << n;
        }
        EXPECT_EQ(g.device->Capture(), input) << "the device keeps its whole capture input";
    }

    TEST_F(OfflineRender, postedCallsRunAfterEveryChunkAndTheTimerTicksInRenderedTime)
    {
        test::OfflineGraph g(44100, 256, 1);
        g.SetSources({ std::vector<std::int32_t>(10, 1) });
        g.Output("In0", 0);
        int posted = 0;
        std::function<void()> repost = [&] {
            ++posted;
            gui.Post(repost); // runs again after the next chunk, not within this one
        };
        gui.Post(repost);
        int ticks = 0;
        std::vector<std::int64_t> done;
        OfflineRenderSettings settings;
        settings.tickMs = 10; // 441 frames
        settings.tick = [&] { ++ticks; };
        settings.progress = [&](std::int64_t frames, std::int64_t total) {
            EXPECT_EQ(total, 20000);
            done.push_back(frames);
        };
        RenderToWave(*g.device, gui, 20000, PathOf("ticks.wav"), settings);
        ASSERT_GE(done.size(), 2u) << "a render of this length takes several chunks";
        EXPECT_EQ(static_cast<std::size_t>(posted), done.size());
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        EXPECT_EQ(done.back(), 20000);
        EXPECT_EQ(ticks, 20000 / 441);
    }

    // A stop asked for mid-render ends it after the chunk in progress; the file is complete, its
    // header counting exactly the frames rendered.
    TEST_F(OfflineRender, aStopEndsTheRenderAfterTheChunkWithACompleteFile)
    {
        test::OfflineGraph g(44100, 64, 1);
        g.SetSources({ std::vector<std::int32_t>(100000, 1000) });
        g.Output("In0", 0);
        std::int64_t doneWhenAsked = 0;
        OfflineRenderSettings settings;
        settings.progress = [&](std::int64_t done, std::int64_t) {
            if (doneWhenAsked == 0 && done >= 5000)
                doneWhenAsked = done;
        };
        settings.stopRequested = [&] { return doneWhenAsked > 0; };
        const std::string path = PathOf("stopped.wav");
        const OfflineRenderResult result = RenderToWave(*g.device, gui, 100000, path, settings);
        EXPECT_TRUE(result.interrupted);
        EXPECT_EQ(result.frames, doneWhenAsked);

        TWaveFileInfo info;
        const auto samples = ReadBack(path, info);
        EXPECT_EQ(info.FrameCount, doneWhenAsked);
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * doneWhenAsked) << "nothing after";
        EXPECT_EQ(samples.back(), 1000) << "the last chunk is whole";
        EXPECT_FALSE(RenderToWave(*g.device, gui, 1000, PathOf("whole.wav")).interrupted);
    }

    // DCO -> Cloud (random pan and delay) -> outputs 0 and 1.
    std::string RenderRandomCloud(QueuedGuiDispatcher& gui, const std::string& path)
    {
        test::OfflineGraph g(22050, 128, 2);
        auto* dco = g.Add<TzmDXTransDCO>("DCO");
        dco->SetzmDXFrequency(330.0);
        auto* cloud = g.Add<TzmDXTransCloud>("Cloud", { "DCO" });
        cloud->zmDXPPan().SetMode(TDXGranulCloudMode::gcmRandom);
        cloud->zmDXPPan().SetDepth(100.0);
        cloud->zmDXPLength().SetMode(TDXGranulCloudMode::gcmRandom);
        cloud->zmDXPLength().SetDepth(0.05);
        auto* right = new TzmDXTransChannel(&g.form);
        right->SetName("CloudR");
        right->SetzmDXChannel(1);
        right->SetzmDXTransMultiChannel(cloud);
        right->SetzmDXInputList({ "Cloud" });
        g.Output("Cloud", 0);
        g.Output("CloudR", 1);
        RenderToWave(*g.device, gui, 6000, path);
        return OfflineRender::Bytes(path);
    }

    TEST_F(OfflineRender, twoRendersOfTheSameRandomGraphGiveIdenticalFiles)
    {
        const std::string first = RenderRandomCloud(gui, PathOf("a.wav"));
        AudioRandom().RandomRaw(); // whatever ran before, a render starts from the same state
        const std::string second = RenderRandomCloud(gui, PathOf("b.wav"));
        EXPECT_TRUE(first == second) << "the two files differ";

        TWaveFileInfo info;
        const auto samples = ReadBack(PathOf("a.wav"), info);
        EXPECT_FALSE(test::IsSilent(samples)) << "grains of the oscillator sound";
    }

} // namespace
} // namespace nd

namespace nd {
namespace {

    // A render runs many times faster than real time; the file players must still deliver every
    // frame, or the sound has holes where the source has none. A long timer interval must not
    // make a chunk longer than the players read ahead.
    TEST_F(OfflineRender, aFilePlayerDeliversEveryFrameAtRenderSpeed)
    {
        const std::string source = PathOf("tone.wav");
        {
            RenderWaveWriter writer(source, 1, 44100, RenderSampleFormat::Pcm16);
            std::vector<std::int32_t> tone(3 * 44100);
            for (std::size_t n = 0; n < tone.size(); ++n)
                tone[n] = (n % 100) < 50 ? 8000 : -8000; // never zero
            writer.Append(tone);
            writer.Finish();
        }
        for (const char* interval : { "50", "1000" }) {
            SCOPED_TRACE(std::string("timer interval ") + interval);
            RenderOptions options;
            options.outputFile = PathOf("played.wav");
            options.seconds = 2.5;
            options.assignments = { "File1.zmDXFilename=" + source, "File1.zmDXPlay=true",
                "VolFile1.zmDXVolumedB=0", "PanFile1.zmDXPan=0.5", "VolThruL.zmDXVolumedB=0",
                "VolOutL.zmDXVolumedB=0", std::string("GrafikFileTimer.zmDXInterval=") + interval };
            std::FILE* quiet = std::tmpfile();
            ASSERT_EQ(RunRenderCommand(options, quiet, quiet), 0);
            std::fclose(quiet);

            TWaveFileInfo info;
            const std::vector<std::int16_t> out = ReadBack(options.outputFile, info);
            ASSERT_EQ(info.FrameCount, static_cast<std::int64_t>(2.5 * 44100));
            // After the player's fade-in, every left sample sounds.
            std::int64_t silent = 0;
            for (std::size_t n = 44100 / 10; n < static_cast<std::size_t>(info.FrameCount); ++n)
                silent += out[n * info.Format.Channels] == 0;
            EXPECT_EQ(silent, 0);
        }
    }

    // A file at 44100 Hz in a 48000 Hz render: the player's resampler must know the file's rate
    // from the first block. Played at the render rate, even a few blocks of it would stay in the
    // cloud's ring, and grains that reach back for them would sound a tone 8.8 % too high.
    TEST_F(OfflineRender, theCloudHearsAFileAtItsOwnPitchFromTheFirstBlock)
    {
        constexpr double kToneHz = 2000.0;
        constexpr int kFileRate = 44100;
        constexpr int kRenderRate = 48000;
        const std::string source = PathOf("tone.wav");
        {
            RenderWaveWriter writer(source, 1, kFileRate, RenderSampleFormat::Pcm16);
            writer.Append(test::Sine(kToneHz, kFileRate, kFileRate, 8000.0));
            writer.Finish();
        }
        RenderOptions options;
        options.outputFile = PathOf("cloud.wav");
        options.seconds = 1.0;
        options.rate = kRenderRate;
        options.assignments = { "File1.zmDXFilename=" + source, "File1.zmDXPlay=true",
            "File1.zmDXLoop=true", "VolFile1.zmDXVolumedB=0", "VolCloudL.zmDXVolumedB=0",
            "VolOutL.zmDXVolumedB=0", "Cloud.zmDXGenerators=6", "Cloud.zmDXPLength.OffSet=0.12",
            "Cloud.zmDXPDelay.Depth=0.5", "Cloud.zmDXPDelay.Mode=gcmRandom" };
        std::FILE* quiet = std::tmpfile();
        ASSERT_EQ(RunRenderCommand(options, quiet, quiet), 0);
        std::fclose(quiet);

        TWaveFileInfo info;
        const std::vector<std::int16_t> out = ReadBack(options.outputFile, info);
        // From 0.25 s to 0.75 s: grains whose delays reach back to the first blocks.
        std::vector<std::int16_t> left;
        for (int n = kRenderRate / 4; n < kRenderRate * 3 / 4; ++n)
            left.push_back(out[static_cast<std::size_t>(n) * info.Format.Channels]);
        const double tone = test::ToneAmplitude(left, kToneHz, kRenderRate);
        const double wrong
            = test::ToneAmplitude(left, kToneHz * kRenderRate / kFileRate, kRenderRate);
        EXPECT_GT(tone, 500.0);
        EXPECT_GT(test::RatioDb(tone, wrong), 30.0);
    }

} // namespace
} // namespace nd
