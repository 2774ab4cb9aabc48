// When grains are born and what they read: the overlap and birth-time rhythm of the generators,
// their re-sync, the recording that freezes after a trigger, and the ring that holds everything
// a grain reads during its life.
#include "GrainTestKit.h"

#include "engine/TDXMsg.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace nd::test {
namespace {

    // Birth instants per generator, from the queue the cloud view reads.
    std::map<int, std::vector<std::int32_t>> TakeBirthPositions(TzmDXTransGranulCustom& node)
    {
        std::map<int, std::vector<std::int32_t>> positions;
        std::array<TDXGrainParams, 256> births;
        while (const std::size_t n = node.TakeBirths(births))
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(births[i].Born, 1);
                positions[births[i].GeneratorIndex].push_back(births[i].BirthPosition);
            }
        return positions;
    }

    std::vector<std::int32_t> Every(std::int32_t first, std::int32_t step, std::int32_t below)
    {
        std::vector<std::int32_t> v;
        for (std::int32_t t = first; t < below; t += step)
            v.push_back(t);
        return v;
    }

    struct BirthCase {
        const char* name;
        std::int32_t overlap;
        int generators;
        double birthTimeSeconds;
        std::map<int, std::vector<std::int32_t>> expected; // ring positions = sample instants
    };

    TEST(GrainScheduling, generatorsAreBornEveryOverlapPlusOneSamplesOffsetByTheBirthTime)
    {
        constexpr int kRate = 1000;
        constexpr std::int32_t kFrames = 320;
        const std::vector<BirthCase> cases {
            { "overlap 99", 99, 1, 0.0, { { 0, Every(99, 100, kFrames) } } },
            { "overlap 0: a grain every sample", 0, 1, 0.0, { { 0, Every(0, 1, kFrames) } } },
            // Generator 1 starts with a counter of 3 (three samples of birth time): its births
            // come three samples before generator 0's.
            { "two generators 3 ms apart", 9, 2, 0.003,
                { { 0, Every(9, 10, kFrames) }, { 1, Every(6, 10, kFrames) } } },
            // Generator 2 starts with 3 + 2 * 3 = 9 mod 10.
            { "three generators", 9, 3, 0.003,
                { { 0, Every(9, 10, kFrames) }, { 1, Every(6, 10, kFrames) },
                    { 2, Every(0, 10, kFrames) } } },
        };
        for (const BirthCase& c : cases) {
            SCOPED_TRACE(c.name);
            GrainGraph g(kRate, 16);
            g.SetInput(BusySignal(kFrames));
            g.Configure({ .length = 5, .overlap = c.overlap }, c.generators);
            g.node->SetzmDXGeneratorBirthTime(c.birthTimeSeconds);
            g.Render(kFrames);
            EXPECT_EQ(TakeBirthPositions(*g.node), c.expected);
        }
    }

    TEST(GrainScheduling, reSyncSumsInSixtyFourBitsSoHugeBirthTimesKeepCountersInRange)
    {
        GrainGraph g(44100, 64);
        g.SetInput(BusySignal(64));
        g.Configure({ .length = 100, .overlap = 1000 }, 256);
        g.node->SetzmDXGeneratorBirthTime(100000.0); // 4.41e9 samples: beyond 32 bits
        g.Render(64);
        g.graph.device->SetzmDXDSPOn(false);
        ASSERT_EQ(g.node->GeneratorsCreated(), 256);
        g.node->SyncAllGenerators();
        const std::int64_t step = std::numeric_limits<std::int32_t>::max(); // Round clamps
        std::int64_t expected = g.node->Generator(0).Counter;
        for (int i = 1; i < 256; ++i) {
            expected = (expected + i * step) % 1000;
            ASSERT_EQ(g.node->Generator(i).Counter, expected) << "generator " << i;
        }
    }

    TEST(GrainScheduling, loweringTheGeneratorCountStopsBirthsButLetsSoundingGrainsFinish)
    {
        GrainGraph g(1000, 16);
        g.SetInput(BusySignal(2000));
        g.Configure({ .length = 150, .overlap = 49 }, 4);
        g.Render(320);
        TakeBirthPositions(*g.node);
        EXPECT_GT(g.node->GrainCount(), 4);
        g.node->SetzmDXGenerators(1);
        g.Render(32);
        const int stillSounding = g.node->GrainCount();
        g.Render(320);
        const auto births = TakeBirthPositions(*g.node);
        EXPECT_EQ(births.size(), 1u) << "only generator 0 is still born";
        EXPECT_TRUE(births.contains(0));
        EXPECT_GT(stillSounding, 4) << "the others' grains played on";
        EXPECT_LE(g.node->GrainCount(), 4);
    }

    TEST(GrainScheduling, withoutAutoUpdateTheRecordingFreezesAfterOneReachUntilTheNextTrigger)
    {
        constexpr int kRate = 1000;
        // A sine for the first second, silence after it.
        std::vector<std::int32_t> input = Sine(50.0, kRate, 1000, 10000.0);
        input.resize(3000, 0);
        for (const bool automatic : { true, false }) {
            SCOPED_TRACE(automatic ? "continuous" : "frozen");
            GrainGraph g(kRate, 16);
            g.SetInput(input);
            g.Configure({ .length = 100, .overlap = 49 });
            g.node->SetzmDXUpDateAuto(automatic);
            const auto left = g.Render(3000)[0];
            const std::vector<std::int32_t> tail(left.begin() + 2000, left.end());
            EXPECT_EQ(g.node->zmDXUpDateTrigger(), automatic);
            if (automatic) {
                EXPECT_TRUE(IsSilent(tail)) << "the grains follow the input into silence";
                continue;
            }
            EXPECT_GT(Rms(tail), 1000.0) << "the grains keep reading the frozen recording";

            // A trigger records again (now silence) for one reach and freezes again.
            g.graph.SetSources({ std::vector<std::int32_t>(3000, 0) });
            TDXMsg trigger = MakeMsg("M_Trigger");
            g.node->zmDXMessagerLink().Deliver(nullptr, trigger);
            const auto after = g.Render(3000)[0];
            EXPECT_FALSE(g.node->zmDXUpDateTrigger());
            EXPECT_TRUE(IsSilent(std::vector<std::int32_t>(after.begin() + 1000, after.end())));
        }
    }

    struct ReachCase {
        const char* name;
        GrainSettings settings;
    };

    TEST(GrainScheduling, aGrainNeverHearsWhatWasRecordedAfterItsBirth)
    {
        // One grain born at 5000 into a recording that is silent up to its birth and loud after
        // it. A ring too short for what the grain reads while recording moves on would hand it
        // the loud part.
        constexpr int kRate = 1000;
        constexpr std::int32_t kBirth = 5000;
        const std::vector<ReachCase> cases {
            { "backwards at speed 4", { .length = 3900, .overlap = kBirth, .speed = -4.0f } },
            { "slower than recorded", { .length = 7000, .overlap = kBirth, .speed = 0.5f } },
            { "sweeping from 2 to -2",
                { .length = 3000, .overlap = kBirth, .speed = 2.0f, .sweep = -4.0f } },
            { "with delay", { .length = 2000, .delay = 1500, .overlap = kBirth, .speed = 3.0f } },
        };
        std::vector<std::int32_t> input(kBirth + 1, 0);
        const auto loud = Sine(70.0, kRate, 8000, 10000.0);
        input.insert(input.end(), loud.begin(), loud.end());
        for (const ReachCase& c : cases) {
            SCOPED_TRACE(c.name);
            GrainGraph g(kRate, 16);
            g.SetInput(input);
            g.Configure(c.settings);
            const auto left = g.Render(12000)[0];
            const std::int32_t end = std::min(kBirth + c.settings.length, 2 * kBirth);
            EXPECT_TRUE(IsSilent(std::vector<std::int32_t>(left.begin(), left.begin() + end)));
            EXPECT_GT(PeakMagnitude(left), 0) << "later grains do hear the loud part";
        }
    }

} // namespace
} // namespace nd::test
