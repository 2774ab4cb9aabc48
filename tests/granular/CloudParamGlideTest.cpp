// The glided copies: jumping without morph time, gliding with it, the tolerances, the morph stop;
// and ModValue, the value a grain receives from them.
#include "CloudParamKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace nd::test {
namespace {

    using enum TDXGranulCloudMode;
    // In these tests ModValue's time advances 2π per second at speed 1, so 2π·n marks n seconds.
    constexpr double kPi = std::numbers::pi;

    // Tells how to write a property, read it back and read its glided copy. It also holds the
    // starting value and the tolerance within which a change jumps rather than glides.
    struct GlideCase {
        const char* name;
        std::function<void(TzmDXTransCloudParam2&, double)> set;
        std::function<double(const TzmDXTransCloudParam2&)> property;
        std::function<double(const TzmDXTransCloudParam2&)> glided;
        double start;
        double tolerance;
    };

    class GlidedCopy : public testing::TestWithParam<GlideCase> { };

    TEST_P(GlidedCopy, JumpsWithinItsToleranceAndGlidesBeyondIt)
    {
        const GlideCase& c = GetParam();
        CloudParamKit kit;
        c.set(kit.set, c.start);
        // Jump brings every glided copy to its property at once, so each case starts settled.
        kit.Jump();
        ASSERT_EQ(c.glided(kit.set), c.start) << c.name;
        // Morph time now enables gliding for the changes below.
        kit.node->SetzmDXMorphTime(1.0);

        // A step of 0.9 tolerance jumps in one GlideStep. For the curve, 10.9 rounds to 11, a step
        // equal to the tolerance 1.0, and it still jumps.
        c.set(kit.set, c.start + c.tolerance * 0.9);
        const double near = c.property(kit.set);
        ASSERT_NE(near, c.start) << c.name;
        kit.set.GlideStep();
        EXPECT_EQ(c.glided(kit.set), near) << c.name;

        // A step of 20 tolerances must glide: one GlideStep moves the copy strictly between its
        // old and new values.
        c.set(kit.set, near + c.tolerance * 20.0);
        const double far = c.property(kit.set);
        kit.set.GlideStep();
        const double moved = c.glided(kit.set);
        EXPECT_GT(moved, near) << c.name;
        EXPECT_LT(moved, far) << c.name;
    }

    INSTANTIATE_TEST_SUITE_P(Copies, GlidedCopy,
        testing::Values(GlideCase { "depth", [](auto& p, double v) { p.SetDepth(v); },
                            [](const auto& p) { return p.Depth(); },
                            [](const auto& p) { return p.GlidedDepth(); }, 1.0, 0.1 },
            GlideCase { "speed", [](auto& p, double v) { p.SetSpeed(v); },
                [](const auto& p) { return p.Speed(); },
                [](const auto& p) { return p.GlidedSpeed(); }, 1.0, 0.1 },
            GlideCase { "generator phase", [](auto& p, double v) { p.SetGeneratorPhase(v); },
                [](const auto& p) { return p.GeneratorPhase(); },
                [](const auto& p) { return p.GlidedGeneratorPhase(); }, -0.4, 0.01 },
            GlideCase { "curve", [](auto& p, double v) { p.SetLogMod(std::lround(v)); },
                [](const auto& p) { return double(p.LogMod()); },
                [](const auto& p) { return p.GlidedCurve(); }, 10.0, 1.0 },
            GlideCase { "offset", [](auto& p, double v) { p.SetOffSet(v); },
                [](const auto& p) { return p.OffSet(); },
                [](const auto& p) { return p.GlidedOffset(); }, 0.5, 0.001 },
            GlideCase { "cloud depth", [](auto& p, double v) { p.SetCloudDepth(v); },
                [](const auto& p) { return p.CloudDepth(); },
                [](const auto& p) { return p.GlidedCloudDepth(); }, 0.5, 0.001 },
            GlideCase { "cloud phase", [](auto& p, double v) { p.SetCloudPhase(v); },
                [](const auto& p) { return p.CloudPhase(); },
                [](const auto& p) { return p.GlidedCloudPhase(); }, -0.4, 0.01 }));

    TEST(CloudParamGlide, WithoutMorphTimeEveryCopyJumpsAtOnce)
    {
        CloudParamKit kit;
        kit.node->SetzmDXMorphTime(0.0);
        TzmDXTransCloudParam2& p = kit.set;
        p.SetDepth(50.0);
        p.SetSpeed(7.0);
        p.SetGeneratorPhase(0.4);
        p.SetLogMod(-60);
        p.SetOffSet(1000.0);
        p.SetCloudDepth(30.0);
        p.SetCloudPhase(-0.3);
        // With morph time 0, one GlideStep lands every copy, however far it had to go.
        p.GlideStep();
        EXPECT_EQ(p.GlidedDepth(), 50.0);
        EXPECT_EQ(p.GlidedSpeed(), 7.0);
        EXPECT_EQ(p.GlidedGeneratorPhase(), 0.4);
        EXPECT_EQ(p.GlidedCurve(), -60.0);
        EXPECT_EQ(p.GlidedOffset(), 1000.0);
        EXPECT_EQ(p.GlidedCloudDepth(), 30.0);
        EXPECT_EQ(p.GlidedCloudPhase(), -0.3);
    }

    TEST(CloudParamGlide, CopiesReachTheirTargetsOverTheMorphTime)
    {
        CloudParamKit kit;
        kit.node->SetzmDXMorphTime(0.1); // 4410 samples: about 276 blocks of 16
        kit.set.SetOffSet(100.0);
        int blocks = 0;
        // The 10000 cap keeps a copy that never arrives from hanging the test.
        while (kit.set.GlidedOffset() != 100.0 && blocks < 10000) {
            kit.set.GlideStep();
            ++blocks;
        }
        EXPECT_GT(blocks, 276); // 5 % of the way is left after the morph time
        EXPECT_LT(blocks, 276 * 5);
    }

    TEST(CloudParamGlide, MorphStopTakesTheGlidedCopiesAsPropertiesAndAnnouncesThem)
    {
        CloudParamKit kit;
        TzmDXTransCloudParam2& p = kit.set;
        p.SetMessageOffset("M_O");
        kit.node->SetzmDXMorphTime(1.0);
        p.SetDepth(100.0);
        p.SetSpeed(20.0);
        p.SetGeneratorPhase(0.5);
        p.SetLogMod(100);
        p.SetOffSet(100.0);
        p.SetCloudDepth(100.0);
        p.SetCloudPhase(0.5);
        // After 20 steps of a one-second morph every copy is still partway.
        for (int i = 0; i < 20; ++i)
            p.GlideStep();
        kit.announced.clear();
        // MorphStop writes each glided copy back into its property, with the curve rounded to an
        // integer. It announces the new offset once through "M_O".
        p.MorphStop();
        EXPECT_EQ(p.Depth(), p.GlidedDepth());
        EXPECT_EQ(p.Speed(), p.GlidedSpeed());
        EXPECT_EQ(p.GeneratorPhase(), p.GlidedGeneratorPhase());
        EXPECT_EQ(p.LogMod(), std::lrint(p.GlidedCurve()));
        EXPECT_EQ(p.OffSet(), p.GlidedOffset());
        EXPECT_EQ(p.CloudDepth(), p.GlidedCloudDepth());
        EXPECT_EQ(p.CloudPhase(), p.GlidedCloudPhase());
        EXPECT_GT(p.OffSet(), 0.0);
        EXPECT_LT(p.OffSet(), 100.0);
        ASSERT_EQ(kit.announced.size(), 1u);
        EXPECT_EQ(kit.announced[0].dbl, p.OffSet());

        // Nothing glides any more.
        const double offset = p.GlidedOffset();
        // With the properties equal to their copies there is nothing left to glide.
        p.GlideStep();
        EXPECT_EQ(p.GlidedOffset(), offset);
    }

    // ModValue

    ModSources MakeSources(ProgramRandom& random, RandomLineTable& lines)
    {
        // Bundles the random source and the random-line table that ModValue draws from; the two
        // trailing values start at 1.0.
        return ModSources { random, lines, 1.0, 1.0 };
    }

    TEST(CloudParamModValue, WithoutDepthsIsExactlyTheGlidedOffset)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetOffSet(0.1234567);
        kit.set.SetSpeed(3.0);
        kit.set.SetLogMod(55);
        kit.cloud.SetDepth(100.0);
        kit.Jump();
        // With depth and cloud depth both 0, neither the generator, the time, the mapping, the
        // speed, the curve nor the cloud set's depth of 100 changes the result.
        for (int generator : { 0, 1, 17 })
            for (double t : { 0.0, 1.1, 250.0 })
                for (ModMapping mapping : { ModMapping::Bipolar, ModMapping::Unipolar })
                    EXPECT_EQ(
                        kit.set.ModValue(3, mapping, generator, t, kit.cloud, sources), 0.1234567);
    }

    TEST(CloudParamModValue, AddsTheOwnShapeTimesDepthAndTheCloudShapeTimesItsShare)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        sources.manual1 = 1.5;
        kit.set.SetOffSet(10.0);
        kit.set.SetDepth(4.0);
        // The own shape adds 0 × 4 when unipolar and -1 × 4 when bipolar. The cloud part is cloud
        // depth 6 times the 50 % share, 3, times the cloud shape.
        kit.set.SetMode(gcmOffDn); // g = 0: unipolar 0, bipolar -1
        kit.set.SetCloudDepth(6.0);
        kit.cloud.SetMode(gcmManualUp1); // g = X = 1.5: unipolar 0.75
        kit.cloud.SetDepth(50.0); // half of every cloud depth
        kit.Jump();
        // Unipolar: 10 + 0 + 0.75 × 3 = 12.25.
        EXPECT_DOUBLE_EQ(kit.set.ModValue(1, ModMapping::Unipolar, 0, 0.0, kit.cloud, sources),
            10.0 + 0.75 * 3.0);
        // Bipolar, where the cloud shape reads 2 × 0.75 - 1 = 0.5: 10 - 4 + 1.5 = 7.5.
        EXPECT_DOUBLE_EQ(kit.set.ModValue(1, ModMapping::Bipolar, 0, 0.0, kit.cloud, sources),
            10.0 - 4.0 + 0.5 * 3.0);
    }

    TEST(CloudParamModValue, PhasesSpreadTheGeneratorsAndTheCloudPhaseShiftsTheSet)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetDepth(1.0);
        kit.set.SetGeneratorPhase(0.25);
        kit.set.SetSpeed(1.0);
        kit.Jump();
        // Own sine: generator 1 is a quarter cycle on, at its top.
        EXPECT_NEAR(
            kit.set.ModValue(1, ModMapping::Bipolar, 0, 0.0, kit.cloud, sources), 0.0, 1e-12);
        // Each generator adds a quarter cycle: generator 0 reads sin 0, generator 1 reads sin(π/2)
        // = 1, and generator 2 reads sin π = 0.
        EXPECT_NEAR(
            kit.set.ModValue(1, ModMapping::Bipolar, 1, 0.0, kit.cloud, sources), 1.0, 1e-12);
        EXPECT_NEAR(
            kit.set.ModValue(1, ModMapping::Bipolar, 2, 0.0, kit.cloud, sources), 0.0, 1e-12);

        // The cloud sine at 0.5 Hz, half a cycle on after a second, seen a quarter cycle back.
        kit.set.SetDepth(0.0);
        kit.set.SetCloudDepth(2.0);
        kit.set.SetCloudPhase(-0.25);
        kit.cloud.SetDepth(100.0);
        kit.cloud.SetSpeed(0.5);
        kit.Jump();
        const double oneSecond = 2.0 * kPi;
        // At 0.5 Hz one second is half a cycle, π. The -0.25 cycle phase brings it back to π/2, so
        // sin = 1, times cloud depth 2 at a 100 % share, gives 2.
        EXPECT_NEAR(
            kit.set.ModValue(1, ModMapping::Bipolar, 0, oneSecond, kit.cloud, sources), 2.0, 1e-12);
    }

    TEST(CloudParamModValue, TheCurveBendsTheModulationPart)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetOffSet(1.0);
        kit.set.SetDepth(1.0);
        kit.set.SetMode(gcmOff);
        kit.set.SetLogMod(20);
        kit.Jump();
        // Only the part above the offset is bent: with curve 20 it adds 0.2403 to the offset 1.0.
        const double v = kit.set.ModValue(1, ModMapping::Unipolar, 0, 0.0, kit.cloud, sources);
        EXPECT_NEAR(v - 1.0, 0.2403, 1e-4);
    }

    TEST(CloudParamModValue, RandomModeGivesEachGrainItsOwnValueEvenInTheSameSample)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetDepth(1.0);
        kit.set.SetMode(gcmRandom);
        kit.Jump();
        std::vector<double> values;
        // All eight grains are asked at the same time 42.0, and random mode must still give each
        // one a different value.
        for (int generator = 0; generator < 8; ++generator)
            values.push_back(
                kit.set.ModValue(1, ModMapping::Unipolar, generator, 42.0, kit.cloud, sources));
        for (std::size_t i = 0; i < values.size(); ++i)
            for (std::size_t j = i + 1; j < values.size(); ++j)
                EXPECT_NE(values[i], values[j]) << i << " " << j;
    }

    TEST(CloudParamModValue, RandomShapesDrawEvenAtDepthZeroSoTheSequenceKeepsItsOrder)
    {
        CloudParamKit kit;
        ProgramRandom random;
        ProgramRandom reference;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetMode(gcmRandom);
        kit.cloud.SetMode(gcmRandom);
        kit.Jump();
        // Depth 0 and offset 0 give 0. The call still takes two raw draws, one for the own shape
        // and one for the cloud shape, so the reference is advanced twice to match.
        EXPECT_EQ(kit.set.ModValue(1, ModMapping::Unipolar, 0, 0.0, kit.cloud, sources), 0.0);
        reference.RandomRaw();
        reference.RandomRaw();
        EXPECT_EQ(random.RandomRaw(), reference.RandomRaw());

        // Periodic shapes draw nothing.
        kit.set.SetMode(gcmSin);
        kit.cloud.SetMode(gcmRect);
        kit.set.SetDepth(1.0);
        kit.Jump();
        kit.set.ModValue(1, ModMapping::Unipolar, 0, 0.0, kit.cloud, sources);
        // The sine and rectangle shapes take no draw, so both sources stay in step.
        EXPECT_EQ(random.RandomRaw(), reference.RandomRaw());
    }

    TEST(CloudParamModValue, RandomLinesUseTheSlotForTheOwnShapeAndTheNextForTheCloud)
    {
        CloudParamKit kit;
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources = MakeSources(random, lines);
        kit.set.SetMode(gcmRandomLine);
        kit.set.SetDepth(1.0);
        kit.set.SetSpeed(1.0);
        kit.Jump();
        // Calls at each whole second move slot 5's line through four cycles.
        for (int second = 0; second < 4; ++second)
            kit.set.ModValue(5, ModMapping::Bipolar, 0, 2.0 * kPi * second, kit.cloud, sources);
        // 3.5 s falls in the same cycle as the call at 3 s.
        const double t = 2.0 * kPi * 3.5;
        const double v = kit.set.ModValue(5, ModMapping::Bipolar, 0, t, kit.cloud, sources);
        ProgramRandom spare;
        EXPECT_NE(v, 0.0);
        EXPECT_NEAR(v, lines.Read(5, 0.0, t, spare), 1e-15); // same cycle: nothing drawn
        EXPECT_EQ(lines.Read(6, 0.0, t, spare), 0.0); // the cloud's slot never moved
    }

} // namespace
} // namespace nd::test
