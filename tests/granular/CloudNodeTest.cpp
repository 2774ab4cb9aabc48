// The cloud node: how its parameter sets become grain records, the ranges it keeps them in, the
// ring it sizes from them, the group actions and its sheet block; and how it sounds.
#include "GrainTestKit.h"

#include "engine/EngineLimits.h"
#include "engine/ProgramRandom.h"
#include "engine/Stream.h"
#include "granular/TzmDXTransCloud.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace nd::test {
namespace {

    // Source "In0" -> "Cloud" (output 0) and its channel "CloudR" (output 1).
    struct CloudGraph {
        // Builds an offline graph with two outputs. The cloud feeds output 0, and a channel node
        // reading the cloud's channel 1 feeds output 1, so out[0] and out[1] act as left and
        // right.
        explicit CloudGraph(int rate = 44100, int blockSize = 256)
            : graph(rate, blockSize, 2)
        {
            cloud = graph.Add<TzmDXTransCloud>("Cloud");
            // This channel node takes channel 1 from the cloud through the multichannel link,
            // while its input list names "Cloud".
            auto* right = new TzmDXTransChannel(&graph.form);
            right->SetName("CloudR");
            right->SetzmDXChannel(1);
            right->SetzmDXTransMultiChannel(cloud);
            right->SetzmDXInputList({ "Cloud" });
            graph.Output("Cloud", 0);
            graph.Output("CloudR", 1);
        }
        void SetInput(const std::vector<std::int32_t>& input)
        {
            // Must be called before rendering: the source is named "In0", and the cloud reads from
            // it.
            graph.SetSources({ input });
            cloud->SetzmDXInputList({ "In0" });
        }
        // The records of the grains born so far.
        std::vector<TDXGrainParams> Births()
        {
            std::vector<TDXGrainParams> all;
            std::array<TDXGrainParams, 128> some;
            // TakeBirths fills at most 128 records per call and returns how many it filled. The
            // loop ends at 0, so more than 128 births are collected in batches.
            while (const std::size_t n = cloud->TakeBirths(some))
                all.insert(all.end(), some.begin(), some.begin() + static_cast<std::ptrdiff_t>(n));
            return all;
        }

        OfflineGraph graph;
        TzmDXTransCloud* cloud = nullptr;
    };

    TEST(CloudNode, aFreshCloudGivesTenthSecondGrainsEveryTwentiethSecondAtUnityAndCentre)
    {
        CloudGraph g;
        g.SetInput(BusySignal(11025));
        // Renders 11025 samples at 44100 Hz, a quarter second.
        g.graph.Render(11025);
        const auto births = g.Births();
        ASSERT_GE(births.size(), 4u); // at 2205, 4411, 6617, 8823, ...
        // At 44100 Hz the fresh settings give 4410-sample grains (0.1 s) and a 2205-sample overlap
        // (0.05 s). The first birth comes at 2205.
        EXPECT_EQ(births[0].BirthPosition, 2205);
        for (const TDXGrainParams& b : births) {
            EXPECT_EQ(b.Length, 4410);
            EXPECT_EQ(b.Overlap, 2205);
            EXPECT_EQ(b.Delay, 0);
            EXPECT_EQ(b.Speed, 1.0f);
            EXPECT_EQ(b.Sweep, 0.0f);
            EXPECT_EQ(b.Volume, 1.0f);
            EXPECT_EQ(b.Pan, 50.0f);
            EXPECT_EQ(b.FilterFreq, 1000.0f);
            EXPECT_EQ(b.FilterQ, 1.0f);
            EXPECT_EQ(b.FilterMode, TDXIIRMode::iirLowpass);
        }
        // The spacing of births is 2206 samples, one more than the overlap.
        EXPECT_EQ(births[1].BirthPosition - births[0].BirthPosition, 2206);

        // Group 2 switches the grain filter to bypass, as the later births show.
        g.cloud->ResetGroup(2);
        g.graph.Render(4410);
        const auto later = g.Births();
        ASSERT_FALSE(later.empty());
        EXPECT_EQ(later.back().FilterMode, TDXIIRMode::iirBypass);
    }

    TEST(CloudNode, theOverlapIsRaisedToATenthOfTheLargestLengthButNotPastItsRange)
    {
        TzmDXTransCloud cloud(nullptr);
        // A 5 s length raises the overlap to 0.5 s, a tenth of it.
        cloud.SetzmDXSampleRate(1000); // keeps the rings of long grains small
        cloud.zmDXPLength().SetOffSet(5.0);
        EXPECT_DOUBLE_EQ(cloud.zmDXPOverLap().OffSet(), 0.5);

        // Past 100 s of reachable length the tenth lies beyond the overlap's range: held at 10 s,
        // and the clamp and the raise do not chase each other.
        cloud.zmDXPLength().SetOffSet(10.0);
        // 10 s plus depth 200 reaches 210 s of length. Its tenth, 21 s, lies past the overlap's
        // range, so the overlap is held at 10 s.
        cloud.zmDXPLength().SetDepth(200.0);
        EXPECT_DOUBLE_EQ(cloud.zmDXPOverLap().OffSet(), 10.0);
        cloud.zmDXPOverLap().SetOffSet(0.001);
        EXPECT_DOUBLE_EQ(cloud.zmDXPOverLap().OffSet(), 10.0);
    }

    // Names a parameter set by index, the offset asked for, and the offset it must be held at.
    struct RangeCase {
        int param;
        double offset;
        double held;
    };

    TEST(CloudNode, offsetsArePulledBackIntoTheirRanges)
    {
        // The cases show the bounds: delay 0 to 60, length at least 0.001, speed at least -4,
        // sweep at most 4, volume at most 0 dB, pan at most 100, filter frequency at least 1, Q at
        // most 12000.
        const std::vector<RangeCase> cases {
            { TzmDXTransCloud::kDelay, -1.0, 0.0 },
            { TzmDXTransCloud::kDelay, 75.0, 60.0 },
            { TzmDXTransCloud::kLength, 0.0, 0.001 },
            { TzmDXTransCloud::kSpeed, -9.0, -4.0 },
            { TzmDXTransCloud::kSweep, 5.0, 4.0 },
            { TzmDXTransCloud::kVolumedB, 3.0, 0.0 },
            { TzmDXTransCloud::kPan, 120.0, 100.0 },
            { TzmDXTransCloud::kIIRFreq, 0.0, 1.0 },
            { TzmDXTransCloud::kIIRQ, 20000.0, 12000.0 },
        };
        for (const RangeCase& c : cases) {
            SCOPED_TRACE(c.param);
            TzmDXTransCloud cloud(nullptr);
            cloud.SetzmDXSampleRate(1000); // keeps the rings of long grains small
            cloud.Param(c.param).SetOffSet(c.offset);
            EXPECT_DOUBLE_EQ(cloud.Param(c.param).OffSet(), c.held);
        }
    }

    TEST(CloudNode, groupActionsKeepEveryOffsetInRangeAndResetRestoresTheDefaults)
    {
        TzmDXTransCloud cloud(nullptr);
        cloud.SetzmDXSampleRate(1000); // keeps the rings of long grains small
        // Restarting the GUI random source makes the randomized values repeat from run to run.
        GuiRandom().Restart();
        for (int g = 0; g < TzmDXTransCloud::kGroupCount; ++g)
            cloud.RandomizeGroup(g);
        // Spot checks: randomized speed stays within plus or minus 2, sweep within 0.01, birth
        // time at most 0.2 and overlap at least 0.001.
        EXPECT_GE(cloud.zmDXPSpeed().OffSet(), -2.0);
        EXPECT_LE(cloud.zmDXPSpeed().OffSet(), 2.0);
        EXPECT_LE(std::fabs(cloud.zmDXPSweep().OffSet()), 0.01);
        EXPECT_LE(cloud.zmDXGeneratorBirthTime(), 0.2);
        EXPECT_LE(cloud.zmDXPPan().OffSet(), 100.0);
        EXPECT_GE(cloud.zmDXPOverLap().OffSet(), 0.001);
        for (int g = 0; g < TzmDXTransCloud::kGroupCount; ++g)
            cloud.ResetGroup(g);
        // The nine reset offsets, in Param index order, match the fresh grain records above: 0.1 s
        // length, 0.05 s overlap, speed 1, 0 dB, pan 50, 1000 Hz and Q 1.
        const double expected[] = { 0.0, 0.1, 0.05, 1.0, 0.0, 0.0, 50.0, 1000.0, 1.0 };
        for (int i = 0; i < TzmDXTransCloud::kParamCount; ++i) {
            EXPECT_DOUBLE_EQ(cloud.Param(i).OffSet(), expected[i]) << "set " << i;
            EXPECT_EQ(cloud.Param(i).Depth(), 0.0);
            EXPECT_EQ(cloud.Param(i).CloudDepth(), 0.0);
        }
        // Resetting every group also leaves the grain filter in bypass.
        EXPECT_EQ(cloud.zmDXIIRMode(), TDXIIRMode::iirBypass);
    }

    TEST(CloudNode, grainRecordsFollowTheParameterValuesWithTheirClampsAndUnits)
    {
        CloudGraph g;
        g.SetInput(BusySignal(8820));
        TzmDXTransCloud& c = *g.cloud;
        // X = 2 drives a manual modulation to its top: +1 bipolar.
        c.SetzmDXCloudManual1(2.0);
        // With X at 2 the manual shape gives +1, so pan becomes 90 + 20 = 110 and is held at 100.
        // The record still carries the modulation part, 20.
        c.zmDXPPan().SetMode(TDXGranulCloudMode::gcmManualUp1);
        c.zmDXPPan().SetDepth(20.0);
        c.zmDXPPan().SetOffSet(90.0);
        // -60 dB becomes a linear volume of 0.001. A delay of 0.5 s becomes 22050 samples at 44100
        // Hz.
        c.zmDXPVolumedB().SetOffSet(-60.0);
        c.zmDXPDelay().SetOffSet(0.5);
        // -2.5 lies within the -4 lower bound and passes unchanged.
        c.zmDXPSpeed().SetOffSet(-2.5);
        c.zmDXPIIRFreq().SetOffSet(3000.0);
        EXPECT_TRUE(c.zmDXIsManualEnabled());
        g.graph.Render(8820);
        const auto births = g.Births();
        ASSERT_FALSE(births.empty());
        const TDXGrainParams& b = births.back();
        EXPECT_EQ(b.Pan, 100.0f) << "90 + 20 is held at 100";
        EXPECT_EQ(b.ModPan, 20.0f);
        EXPECT_FLOAT_EQ(b.Volume, 0.001f);
        EXPECT_EQ(b.Delay, 22050);
        EXPECT_EQ(b.Speed, -2.5f);
        EXPECT_EQ(b.FilterFreq, 3000.0f);

        // With the pan depth at 0 no set uses a manual shape, so manual input reads as off.
        c.zmDXPPan().SetDepth(0.0);
        EXPECT_FALSE(c.zmDXIsManualEnabled());
    }

    TEST(CloudNode, theRingHoldsWhatTheLongestBackwardsGrainReadsAndNoMoreThanItsLimit)
    {
        TzmDXTransCloud cloud(nullptr);
        cloud.zmDXPLength().SetOffSet(2.0);
        cloud.zmDXPSpeed().SetOffSet(-4.0);
        cloud.zmDXPDelay().SetOffSet(1.0);
        // A grain of 2 s backwards at speed 4 reaches 2 * (1 + 4) + 1 = 11 s behind the newest
        // sample: the ring is the next four seconds above that.
        EXPECT_EQ(cloud.RingLength(), 12 * 44100);
        // At 8000 Hz with a length depth of 200 the ring reaches its cap of kMaxRingSeconds.
        cloud.SetzmDXSampleRate(8000);
        cloud.zmDXPLength().SetDepth(200.0);
        EXPECT_EQ(cloud.RingLength(), static_cast<int>(kMaxRingSeconds * 8000));
    }

    TEST(CloudNode, writingThenReadingTheBlockGivesBackEverySettingAndBoundsHugeDepths)
    {
        TzmDXTransCloud source(nullptr);
        source.SetzmDXSampleRate(1000); // keeps the rings of long grains small
        source.SetzmDXCloudManual1(0.25);
        source.SetzmDXCloudManual2(1.75);
        source.SetzmDXGenerators(7);
        source.SetzmDXGeneratorBirthTime(0.125);
        // Each set gets values that depend on its index, so a set read back into the wrong slot
        // would fail.
        for (int i = 0; i < TzmDXTransCloud::kParamCount; ++i) {
            TzmDXTransCloudParam2& set = source.Param(i);
            set.SetDepth(0.5 + i);
            set.SetSpeed(1.5 + i);
            set.SetGeneratorPhase(0.01 * i);
            set.SetLogMod(i - 4);
            set.SetMode(static_cast<TDXGranulCloudMode>(i));
            set.SetCloudDepth(0.25 * i);
            set.SetCloudPhase(-0.02 * i);
        }
        source.zmDXPPan().SetOffSet(33.0);
        source.zmDXPCloud().SetDepth(70.0);
        source.zmDXPCloud().SetMode(TDXGranulCloudMode::gcmRandomLine);
        MemoryStream s;
        source.SaveToStream(s);

        TzmDXTransCloud copy(nullptr);
        copy.SetzmDXSampleRate(1000);
        // The stream must be rewound before the copy reads it.
        s.Seek(0);
        copy.LoadFromStream(s, 7);
        EXPECT_EQ(copy.zmDXCloudManual1(), 0.25);
        EXPECT_EQ(copy.zmDXCloudManual2(), 1.75);
        EXPECT_EQ(copy.zmDXGenerators(), 7);
        EXPECT_EQ(copy.zmDXGeneratorBirthTime(), 0.125);
        for (int i = 0; i < TzmDXTransCloud::kParamCount; ++i) {
            SCOPED_TRACE(i);
            const TzmDXTransCloudParam2& a = source.Param(i);
            const TzmDXTransCloudParam2& b = copy.Param(i);
            EXPECT_EQ(b.OffSet(), a.OffSet());
            EXPECT_EQ(b.Depth(), a.Depth());
            EXPECT_EQ(b.Speed(), a.Speed());
            EXPECT_EQ(b.GeneratorPhase(), a.GeneratorPhase());
            EXPECT_EQ(b.LogMod(), a.LogMod());
            EXPECT_EQ(b.Mode(), a.Mode());
            EXPECT_EQ(b.CloudDepth(), a.CloudDepth());
            EXPECT_EQ(b.CloudPhase(), a.CloudPhase());
        }
        EXPECT_EQ(copy.zmDXPCloud().Depth(), 70.0);
        EXPECT_EQ(copy.zmDXPCloud().Mode(), TDXGranulCloudMode::gcmRandomLine);

        // A sheet asking for absurd depths gets bounded ones.
        source.zmDXPLength().SetDepth(1.0e12);
        source.zmDXPSpeed().SetCloudDepth(1.0e300);
        MemoryStream huge;
        source.SaveToStream(huge);
        huge.Seek(0);
        copy.LoadFromStream(huge, 7);
        EXPECT_EQ(copy.zmDXPLength().Depth(), 100.0);
        EXPECT_EQ(copy.zmDXPSpeed().CloudDepth(), 80.0);
        EXPECT_LE(copy.RingLength(), static_cast<int>(kMaxRingSeconds * copy.zmDXSampleRate()));
    }

    TEST(CloudNode, aOneHertzPanModulationMovesTheSoundBetweenLeftAndRight)
    {
        // Uses 8000 Hz, 64-sample blocks and a two-second 300 Hz sine of amplitude 10000.
        CloudGraph g(8000, 64);
        g.SetInput(Sine(300.0, 8000, 16000, 10000.0));
        TzmDXTransCloud& c = *g.cloud;
        // Without the grain filter, only pan separates the channels.
        c.ResetGroup(2); // no grain filter
        // Grains of 20 ms with a 10 ms overlap let the pan follow the 1 Hz motion closely.
        c.zmDXPLength().SetOffSet(0.02);
        c.zmDXPOverLap().SetOffSet(0.01);
        c.zmDXPPan().SetMode(TDXGranulCloudMode::gcmSin);
        c.zmDXPPan().SetSpeed(1.0);
        c.zmDXPPan().SetDepth(50.0);
        const auto out = g.graph.Render(16000);
        // Pan 50 + 50 sin(2 pi t): right ahead in the first half of each second, left in the
        // second half.
        auto energy = [&](int channel, int from, int to) {
            return Rms(
                std::vector<std::int32_t>(out[channel].begin() + from, out[channel].begin() + to));
        };
        for (int second = 0; second < 2; ++second) {
            // Samples 1000 to 3000 surround 0.25 s, where pan is near 100. Samples 5000 to 7000
            // surround 0.75 s, where it is near 0. One side must carry more than four times the
            // other's RMS.
            const int start = second * 8000;
            EXPECT_GT(
                energy(1, start + 1000, start + 3000), 4 * energy(0, start + 1000, start + 3000));
            EXPECT_GT(
                energy(0, start + 5000, start + 7000), 4 * energy(1, start + 5000, start + 7000));
        }
    }

    TEST(CloudNode, twoRendersOfTheSameRandomSettingsAreIdentical)
    {
        // Each render restarts the audio random source and builds a fresh graph, so both draw the
        // same sequence.
        auto render = [] {
            AudioRandom().Restart(); // as at program start
            CloudGraph g(22050, 128);
            g.SetInput(BusySignal(22050));
            TzmDXTransCloud& c = *g.cloud;
            c.SetzmDXGenerators(6);
            c.SetzmDXGeneratorBirthTime(0.01);
            c.zmDXPSpeed().SetMode(TDXGranulCloudMode::gcmRandom);
            c.zmDXPSpeed().SetDepth(1.0);
            c.zmDXPPan().SetMode(TDXGranulCloudMode::gcmRandomLine);
            c.zmDXPPan().SetDepth(40.0);
            c.zmDXPIIRFreq().SetDepth(3000.0);
            c.zmDXPCloud().SetDepth(100.0);
            c.zmDXPCloud().SetMode(TDXGranulCloudMode::gcmTriangle);
            c.zmDXPLength().SetCloudDepth(0.05);
            return g.graph.Render(22050);
        };
        const auto first = render();
        // A minimum RMS keeps two silent renders from passing as equal.
        EXPECT_GT(Rms(first[0]), 100.0);
        EXPECT_EQ(first, render());
    }

    TEST(CloudNode, extremeSettingsRunWithoutACrashOrUnboundedMemory)
    {
        CloudGraph g(8000, 256);
        g.SetInput(BusySignal(1024));
        TzmDXTransCloud& c = *g.cloud;
        // 128 generators, a length depth of 200, speed -4, a tiny overlap and huge volume and
        // frequency depths all at once.
        c.SetzmDXGenerators(128);
        c.zmDXPLength().SetDepth(200.0);
        c.zmDXPSpeed().SetOffSet(-4.0);
        c.zmDXPOverLap().SetOffSet(0.001);
        c.zmDXPVolumedB().SetDepth(1.0e6);
        c.zmDXPIIRFreq().SetDepth(1.0e9);
        const auto out = g.graph.Render(1024);
        // The render must still fill all 1024 samples, with the ring and the grain count inside
        // their limits.
        EXPECT_EQ(out[0].size(), 1024u);
        EXPECT_LE(c.RingLength(), static_cast<int>(kMaxRingSeconds * 8000));
        EXPECT_LE(c.GrainCount(), kGrainPoolCapacity);
    }

} // namespace
} // namespace nd::test
