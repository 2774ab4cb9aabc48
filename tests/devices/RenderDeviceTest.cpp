/*
 * Drives an offline render device through a small graph. A ramp source feeds a doubler on the left
 * output, and the device's capture input feeds the right output. The fixture builds this graph in
 * a temporary folder per process and test, renders a number of frames, and writes or reads back
 * wave files. The tests check 16-bit clipping, unclipped float output, how the format spreads to
 * the nodes and the handling of bad capture files. They also cover the load guard under a stepped
 * clock and the single named render thread that computes every render.
 */
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXTransInput.h"
#include "soundfiles/WaveFile.h"
#include "support/SteppedLoadClock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <pthread.h>
#include <unistd.h>

namespace nd {
namespace render_device_test {

    // Sample n of the whole render is n * 100 - 50000: it crosses both clipping limits.
    class RampSource : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        // Value of render frame n: n = 0 gives -50000, n = 500 gives 0, and n = 999 gives 49900,
        // so doubled the left channel passes both 16-bit limits.
        static std::int32_t Expected(std::int64_t n)
        {
            return static_cast<std::int32_t>(n * 100 - 50000);
        }
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            // frame_ counts every frame produced so far, so the ramp continues across blocks
            // instead of restarting at each block's start.
            for (int i = 0; i < count; ++i)
                Buffer()[i] = Expected(frame_ + i);
            frame_ += count;
        }

    private:
        std::int64_t frame_ = 0;
    };

    // Doubles its first input.
    class Doubler : public TzmDXTransInput {
    public:
        using TzmDXTransInput::TzmDXTransInput;
        // Only the first input is read; the doubled value stays a 32-bit sample, so no clipping
        // happens inside the graph.
        void Process(const std::int32_t* input, TDXBlocks, int count) override
        {
            for (int i = 0; i < count; ++i)
                Buffer()[i] = input[i] * 2;
        }
    };

    struct RenderGraph : ::testing::Test {
        Component form { nullptr };
        TzmDXRenderDevice* device = new TzmDXRenderDevice(&form);
        // The folder name joins the process id and the running test's name, so separate tests and
        // parallel runs never share files.
        std::filesystem::path folder = std::filesystem::temp_directory_path()
            / ("nd-render-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());

        void SetUp() override
        {
            std::filesystem::create_directories(folder);
            device->SetzmDXSampleCountDSP(64);
            device->SetzmDXOutputChannels(2);
            auto* ramp = new RampSource(&form);
            ramp->SetName("Ramp");
            auto* doubler = new Doubler(&form);
            doubler->SetName("Doubler");
            // Inputs are named, not pointed to: the doubler finds the ramp through the name set
            // just above.
            doubler->SetzmDXInputList({ "Ramp" });
            auto* in = new TzmDXIn(&form);
            in->SetName("In");
            in->SetzmDXDSP(device);
            // Channel 0 carries the doubled ramp and channel 1 the device's capture input; the
            // tests compare both frame by frame.
            Bind("OutL", "Doubler", 0);
            Bind("OutR", "In", 1);
        }
        void TearDown() override { std::filesystem::remove_all(folder); }

        void Bind(const std::string& name, const std::string& input, TDXChannel channel)
        {
            auto* out = new TzmDXOut(&form);
            out->SetName(name);
            out->SetzmDXInputList({ input });
            out->SetzmDXChannel(channel);
            out->SetzmDXDSP(device);
        }

        // A mono 16-bit capture file holding 3 * n - 700 in sample n, for 500 frames.
        std::string WriteCaptureFile()
        {
            std::string path = (folder / "capture.wav").string();
            TWaveFileInfo info;
            info.Format.Channels = 1;
            info.Format.SampleRate = 44100;
            info.Format.BitsPerSample = 16;
            EXPECT_TRUE(WaveCreate(path, info, false));
            // Values run from -700 at n = 0 to 3 * 499 - 700 = 797 at n = 499, well inside 16
            // bits, so the right channel never clips.
            for (std::int16_t n = 0; n < 500; ++n) {
                std::int16_t v = static_cast<std::int16_t>(3 * n - 700);
                info.Stream->Write(&v, sizeof v);
            }
            // The frame count is set after the data is written and before the header update, so
            // the header records all 500 frames.
            info.FrameCount = 500;
            EXPECT_TRUE(WaveUpdateHeader(info));
            WaveClose(info);
            return path;
        }

        // Reads a whole wave file's frames as raw little-endian values.
        template <class Sample>
        std::vector<Sample> ReadBack(const std::string& path, TWaveFileInfo& info)
        {
            EXPECT_TRUE(WaveOpenForRead(path, info, WaveSampleFormats::PcmOrFloat));
            // Sized as frames times channels from the header just read, so the vector holds the
            // interleaved frames in file order.
            std::vector<Sample> samples(
                static_cast<std::size_t>(info.FrameCount) * info.Format.Channels);
            info.Stream->ReadExact(samples.data(), samples.size() * sizeof(Sample));
            WaveClose(info);
            return samples;
        }
    };

    TEST_F(RenderGraph, sixteenBitFileHoldsTheGraphSampleBySampleWithTheCardsClipping)
    {
        device->LoadCaptureWave(WriteCaptureFile());
        // 1000 frames is 15.625 blocks of 64; the return value counts skipped blocks, and none may
        // be skipped here.
        EXPECT_EQ(device->Render(1000), 0) << "no block is skipped while rendering";
        const std::string path = (folder / "out16.wav").string();
        device->WriteOutputWave(path, RenderSampleFormat::Pcm16);

        TWaveFileInfo info;
        const auto samples = ReadBack<std::int16_t>(path, info);
        ASSERT_EQ(info.FrameCount, 1000) << "the output keeps exactly the frames asked for";
        EXPECT_EQ(info.Format.Channels, 2);
        EXPECT_EQ(info.Format.BitsPerSample, 16);
        for (std::int64_t n = 0; n < 1000; ++n) {
            const std::int32_t left = 2 * RampSource::Expected(n);
            // Expected clipping: left is 200n - 100000. At n = 0 that is -100000, which becomes
            // -32768. At n = 664 it is 32800, which becomes 32767. Exactly -32767 stays as it is.
            const std::int16_t clipped = left >= 32767 ? 32767 : left < -32767 ? -32768 : left;
            ASSERT_EQ(samples[n * 2], clipped) << "left, frame " << n;
            // The capture file ends after 500 frames, and the right channel is silent from then
            // on.
            const std::int16_t right = n < 500 ? static_cast<std::int16_t>(3 * n - 700) : 0;
            ASSERT_EQ(samples[n * 2 + 1], right) << "right, frame " << n;
        }
        EXPECT_GT(device->RealTimeFactor(), 0.0);
    }

    TEST_F(RenderGraph, floatFileKeepsLevelsBeyondFullScale)
    {
        // No capture file is loaded, so the right channel has no input at all.
        device->Render(300);
        const std::string path = (folder / "out32.wav").string();
        device->WriteOutputWave(path, RenderSampleFormat::Float32);

        TWaveFileInfo info;
        const auto samples = ReadBack<float>(path, info);
        ASSERT_EQ(info.FrameCount, 300);
        EXPECT_TRUE(info.IeeeFloat);
        for (std::int64_t n = 0; n < 300; ++n) {
            // Float samples are the 32-bit value over 32768: frame 0 gives -100000 / 32768, about
            // -3.05, which shows the float file skips 16-bit clipping.
            ASSERT_FLOAT_EQ(samples[n * 2], 2.0f * RampSource::Expected(n) / 32768.0f) << n;
            ASSERT_EQ(samples[n * 2 + 1], 0.0f) << "no capture input: the right channel is silent";
        }
        EXPECT_LT(samples[0], -1.0f) << "the float file is not clipped";
    }

    TEST_F(RenderGraph, renderingStartsTheDeviceAndSpreadsItsFormat)
    {
        // The rate is set before rendering, so the checks below show Render handing the device's
        // rate and block size on to each node.
        device->SetzmDXSampleRate(48000);
        device->Render(64);
        EXPECT_TRUE(device->zmDXDSPOn());
        auto* ramp = dynamic_cast<TzmDXTrans*>(form.FindComponent("Ramp"));
        ASSERT_NE(ramp, nullptr);
        EXPECT_EQ(ramp->zmDXSampleRate(), 48000);
        EXPECT_EQ(ramp->zmDXSampleCountDSP(), 64);
        EXPECT_TRUE(ramp->Running());
    }

    TEST_F(RenderGraph, aMissingOrDamagedCaptureFileIsAClearErrorAndKeepsTheOldInput)
    {
        device->LoadCaptureWave(WriteCaptureFile());
        const std::string damaged = (folder / "damaged.wav").string();
        FILE* f = std::fopen(damaged.c_str(), "wb");
        // A few bytes of text that no wave reader can take as a valid file.
        std::fputs("RIFX and nothing else", f);
        std::fclose(f);

        // Each bad path must throw a runtime_error whose message names that path.
        for (const std::string& path : { (folder / "missing.wav").string(), damaged }) {
            try {
                device->LoadCaptureWave(path);
                ADD_FAILURE() << "no error for " << path;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
        device->Render(10);
        // Frame 3 of channel 1 is 3 * 3 - 700 = -691, a value from the first file, so neither
        // failed load replaced the input.
        EXPECT_EQ(device->OutputChannel(1).at(3), 3 * 3 - 700) << "the loaded input survives";
    }

    // A render device whose clock says every cycle spends 99 % of its period computing.
    class OverloadedRenderDevice : public test::SteppedLoadClock<TzmDXRenderDevice> {
    public:
        explicit OverloadedRenderDevice(Component* owner)
            : SteppedLoadClock(owner)
        {
            // Each cycle idles 10 and computes 990 units, a measured load of 990 / 1000.
            idleStep = 10;
            busyStep = 990;
        }
    };

    TEST(RenderLoad, anOverloadedRenderComputesEveryBlockUnlessTheGuardIsAskedFor)
    {
        Component form(nullptr);
        auto* device = new OverloadedRenderDevice(&form);
        device->SetzmDXSampleCountDSP(16);
        auto* ramp = new RampSource(&form);
        ramp->SetName("Ramp");
        auto* out = new TzmDXOut(&form);
        out->SetzmDXInputList({ "Ramp" });
        out->SetzmDXDSP(device);

        // Without the guard all 160 frames, ten 16-frame blocks, are computed even though the load
        // is above 95.
        EXPECT_EQ(device->Render(160), 0);
        EXPECT_GT(device->zmDXCPU(), 95);
        EXPECT_FALSE(device->zmDXOverload());
        EXPECT_EQ(device->OutputChannel(0).at(159), RampSource::Expected(159));

        device->SetLoadGuard(true);
        // With the guard on, Render returns a positive number of skipped blocks and raises the
        // overload flag.
        EXPECT_GT(device->Render(160), 0);
        EXPECT_TRUE(device->zmDXOverload());
    }

    // Notes the kernel's thread id and the thread name of the first cycles it computes.
    class ThreadWitness : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        static constexpr std::size_t kNoted = 16;
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            // Only the first kNoted cycles are recorded, so the fixed arrays stay in bounds while
            // cycles keeps counting.
            if (cycles < kNoted) {
                threads[cycles] = ::gettid();
                // Linux thread names take at most 16 bytes with the terminator, which is the size
                // of each names entry.
                pthread_getname_np(pthread_self(), names[cycles].data(), names[cycles].size());
            }
            ++cycles;
            // The witness writes silence, so every cycle still fills its whole buffer.
            std::fill_n(Buffer(), count, 0);
        }

        std::size_t cycles = 0;
        std::array<pid_t, kNoted> threads {};
        std::array<std::array<char, 16>, kNoted> names {};
    };

    // A thread per render would cost a thread start for every chunk of a long render.
    TEST(RenderThread, everyRenderRunsOnTheDevicesOneRenderThreadNamedNdAudio)
    {
        Component form(nullptr);
        auto* device = new TzmDXRenderDevice(&form);
        device->SetzmDXSampleCountDSP(64);
        auto* witness = new ThreadWitness(&form);
        witness->SetName("Witness");
        auto* out = new TzmDXOut(&form);
        out->SetzmDXInputList({ "Witness" });
        out->SetzmDXDSP(device);

        // Five renders of 128 frames at 64 frames per block make the 10 cycles checked below.
        for (int render = 0; render < 5; ++render)
            device->Render(128);
        ASSERT_EQ(witness->cycles, 10u);
        // The first cycle runs on a thread other than the caller's, and the loop below pins every
        // later cycle to that same thread.
        EXPECT_NE(witness->threads[0], ::gettid()) << "the caller waits; it does not compute";
        for (std::size_t n = 0; n < witness->cycles; ++n) {
            EXPECT_EQ(witness->threads[n], witness->threads[0]) << "cycle " << n;
            EXPECT_STREQ(witness->names[n].data(), "nd-audio") << "cycle " << n;
        }
    }

} // namespace render_device_test
} // namespace nd
