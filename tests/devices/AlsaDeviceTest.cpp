// The sound-card device through the real ALSA "default" PCM. Under scripts/with_jack.sh that PCM
// is routed into a dummy JACK server, and a JACK client of the test's own listens to what
// reaches the system playback ports. Without a paced default device the tests skip.
#include "JackTap.h"
#include "support/SignalMeasures.h"

#include "devices/TzmDXDSP.h"
#include "engine/TzmDXOut.h"
#include "platform/alsa/AlsaPcmBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <thread>

namespace nd::test {
namespace {

    constexpr int kRate = 48000;
    constexpr std::int64_t kRing = 4096;

    // A sine of fixed amplitude; stallMs makes the next block take that long.
    class SineSource : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        double frequencyHz = 1000.0;
        double amplitude = 16000.0;
        std::atomic<int> stallMs { 0 };
        std::atomic<int> blocks { 0 };
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            if (const int ms = stallMs.exchange(0))
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            const double step = 2.0 * std::numbers::pi * frequencyHz / kRate;
            for (int i = 0; i < count; ++i) {
                Buffer()[i] = static_cast<std::int32_t>(std::lround(amplitude * std::sin(phase_)));
                phase_ = std::fmod(phase_ + step, 2.0 * std::numbers::pi);
            }
            blocks.fetch_add(1);
        }

    private:
        double phase_ = 0.0;
    };

    // Why the default PCM cannot pace a device here, or empty when it can.
    std::string DefaultPcmProblem()
    {
        PcmOpenFailure failure;
        auto pcm = SystemAlsaBackend().Open(
            "default", PcmDirection::Playback, { kRate, kRing, 256 }, failure);
        if (!pcm)
            return "ALSA \"default\" does not open: "
                + SystemAlsaBackend().ErrorText(failure.error);
        return {};
    }

    // ALSA's JACK plugin names its client after the program and its process id.
    std::string OwnAlsaClient() { return "." + std::to_string(getpid()) + "."; }

    template <class Done> bool WaitUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    struct AlsaDefault : ::testing::TestWithParam<int> {
        Component form { nullptr };
        TzmDXDSP* device = nullptr;
        SineSource* left = nullptr;
        SineSource* right = nullptr;
        JackTap tap;

        void SetUp() override
        {
            const std::string problem = DefaultPcmProblem();
            if (!problem.empty())
                GTEST_SKIP() << problem << "; run the tests under scripts/with_jack.sh";
            device = new TzmDXDSP(&form);
            device->SetzmDXSampleRate(kRate);
            device->SetzmDXSampleCountDSP(GetParam());
            device->SetzmDXDeviceSampleCount(kRing);
            device->SetzmDXDeviceInterrupts(8);
            device->SetzmDXDeviceCountOutput(1);
            device->SetzmDXDeviceCountInput(1);
            device->SetOutputDeviceNo(0, 0);
            device->SetInputDeviceNo(0, kDXDeviceNone);
            left = Source("Left", 1000.0, 16000.0);
            right = Source("Right", 1500.0, 8000.0);
            Out("Left", 0);
            Out("Right", 1);
        }
        void TearDown() override
        {
            if (device)
                device->SetzmDXDSPOn(false);
        }
        SineSource* Source(const std::string& name, double hz, double amplitude)
        {
            auto* s = new SineSource(&form);
            s->SetName(name);
            s->frequencyHz = hz;
            s->amplitude = amplitude;
            return s;
        }
        void Out(const std::string& input, TDXChannel channel)
        {
            auto* out = new TzmDXOut(&form);
            out->SetName("Out" + std::to_string(channel));
            out->SetzmDXInputList({ input });
            out->SetzmDXChannel(channel);
            out->SetzmDXDSP(device);
        }
        // Starts the device and the tap; false (test skipped) without a JACK server.
        bool StartListening()
        {
            std::string why;
            if (!tap.Open("nd-alsa-test-tap", kRate, why)) {
                ADD_FAILURE() << "ALSA default plays, but " << why
                              << ": run the tests under scripts/with_jack.sh";
                return false;
            }
            device->SetzmDXDSPOn(true);
            if (!device->zmDXDSPOn()) {
                ADD_FAILURE() << "the device did not start";
                return false;
            }
            if (!WaitUntil([this] { return tap.FollowPlayback(OwnAlsaClient()) >= 2; })) {
                ADD_FAILURE() << "nothing feeds system:playback_1/2";
                return false;
            }
            return true;
        }
        // A slow machine (a sanitizer build) may drop a period here and there: tones are read in
        // the 10 ms window where the expected tone is strongest, the one without a gap.
        static constexpr std::size_t kWindow = kRate / 100;
        static double ToneAt(const std::vector<float>& kept, double hz, std::size_t at)
        {
            return ToneAmplitude(std::span<const float>(kept.data() + at, kWindow), hz, kRate)
                * 32768.0;
        }
        static std::size_t CleanestWindow(const std::vector<float>& kept, double hz)
        {
            std::size_t best = 0;
            for (std::size_t at = 0; at + kWindow <= kept.size(); at += kWindow)
                if (ToneAt(kept, hz, at) > ToneAt(kept, hz, best))
                    best = at;
            return best;
        }
        static double Tone(const std::vector<float>& kept, double hz)
        {
            return ToneAt(kept, hz, CleanestWindow(kept, hz));
        }
    };

    TEST_P(AlsaDefault, theGraphReachesTheJackPortsAtTheRateOfTheServer)
    {
        if (!StartListening())
            return;
        // Let the first blocks pass (start-up, the ring of silence) before listening.
        ASSERT_TRUE(WaitUntil([this] { return left->blocks.load() * GetParam() > 2 * kRing; }));
        device->SetzmDXOverload(false);
        tap.Record();
        const std::int64_t jackStart = tap.FramesRun();
        const int blocksStart = left->blocks.load();
        ASSERT_TRUE(WaitUntil([this] { return tap.KeptFrames() >= kRate / 5; }));
        const std::int64_t jackFrames = tap.FramesRun() - jackStart;
        const std::int64_t computed
            = static_cast<std::int64_t>(left->blocks.load() - blocksStart) * GetParam();

        const std::vector<float> l = tap.Kept(0);
        const std::vector<float> r = tap.Kept(1);
        const std::size_t clean = CleanestWindow(l, 1000.0);
        EXPECT_NEAR(ToneAt(l, 1000.0, clean), 16000.0, 800.0);
        EXPECT_NEAR(ToneAt(r, 1500.0, clean), 8000.0, 400.0);
        EXPECT_LT(ToneAt(l, 1500.0, clean), 100.0) << "right channel leaks into left";
        // The blocks keep pace with the server: what was computed and what JACK ran differ
        // by at most the ring and a few periods of either side. An xrun (a starved machine)
        // throws a ring away, so the count holds only for a run without one.
        if (!device->zmDXOverload()) {
            EXPECT_NEAR(static_cast<double>(computed), static_cast<double>(jackFrames),
                static_cast<double>(kRing + 4 * 256 + 2 * GetParam()));
        }
        std::printf("[ load    ] block %d frames: zmDXCPU %d %%\n", GetParam(), device->zmDXCPU());
        RecordProperty("zmDXCPU", device->zmDXCPU());
    }

    TEST_P(AlsaDefault, aStallLongerThanTheRingGivesOverloadAndPlayingResumes)
    {
        if (!StartListening())
            return;
        ASSERT_TRUE(WaitUntil([this] { return left->blocks.load() * GetParam() > 2 * kRing; }));
        device->SetzmDXOverload(false);
        left->stallMs.store(300); // the ring holds 85 ms
        ASSERT_TRUE(WaitUntil([this] { return device->zmDXOverload(); }));
        EXPECT_TRUE(device->zmDXDSPOn());
        const int after = left->blocks.load();
        ASSERT_TRUE(WaitUntil(
            [this, after] { return (left->blocks.load() - after) * GetParam() > 2 * kRing; }));
        tap.Record();
        ASSERT_TRUE(WaitUntil([this] { return tap.KeptFrames() >= kRate / 10; }));
        EXPECT_NEAR(Tone(tap.Kept(0), 1000.0), 16000.0, 800.0);
    }

    INSTANTIATE_TEST_SUITE_P(BlockSizes, AlsaDefault, ::testing::Values(256, 64),
        [](const ::testing::TestParamInfo<int>& info) {
            return "block" + std::to_string(info.param);
        });

} // namespace
} // namespace nd::test
