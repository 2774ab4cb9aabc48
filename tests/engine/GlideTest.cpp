// The morph glide: coefficients, when parameters glide or jump, hold, jump and stop.
#include "TestNodes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nd::test {
namespace {

    // Glides two parameters per block toward their targets, as a node class does.
    class GlidingNode : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        void Process(const std::int32_t*, TDXBlocks, int) override
        {
            // While a value is not yet within 1e-9 of its target, it takes one per-block step each
            // block. Once within the tolerance, MorphGliding sets it to the target and returns
            // false.
            for (int p = 0; p < 2; ++p)
                if (MorphGliding(value[p], 1e-9, target[p]))
                    GlidePerBlock(value[p], target[p]);
        }
        void MorphStop() override
        {
            // Setting each target to its current value makes every later MorphGliding call report
            // no glide.
            for (int p = 0; p < 2; ++p)
                target[p] = value[p];
        }
        double value[2] = { 0.0, 0.0 };
        double target[2] = { 0.0, 0.0 };
    };

    struct CoefCase {
        double seconds;
        int rate;
        int block;
    };

    class GlideCoefficients : public ::testing::TestWithParam<CoefCase> { };

    TEST_P(GlideCoefficients, LeaveFivePercentOfTheDistanceAfterTheMorphTime)
    {
        const CoefCase c = GetParam();
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N", c.block);
        node->SetzmDXSampleRate(c.rate);
        node->SetzmDXMorphTime(c.seconds);
        const double samples = c.seconds * c.rate;
        // Each coefficient is 1 - e^(-3/n), where n is the number of steps in the morph time:
        // samples, samples/64 or blocks. After n steps a fraction (1 - c)^n, about e^-3 or five
        // per cent, of the distance remains.
        EXPECT_NEAR(node->MorphCoefSample(), 1.0 - std::exp(-3.0 / samples), 1e-12);
        EXPECT_NEAR(node->MorphCoef64(), 1.0 - std::exp(-3.0 / (samples / 64.0)), 1e-12);
        EXPECT_NEAR(node->MorphCoefBlock(), 1.0 - std::exp(-3.0 / (samples / c.block)), 1e-12);

        // Stepping once per sample for the morph time leaves e^-3 of the way.
        double value = 0.0;
        // The step count is truncated to an integer, for example 0.1 * 48000 = 4800 samples.
        for (int i = 0; i < static_cast<int>(samples); ++i)
            node->GlidePerSample(value, 1.0);
        EXPECT_NEAR(1.0 - value, std::exp(-3.0), 1e-3);
    }

    INSTANTIATE_TEST_SUITE_P(TimesAndRates, GlideCoefficients,
        ::testing::Values(CoefCase { 1.0, 44100, 256 }, CoefCase { 0.1, 48000, 64 },
            CoefCase { 5.0, 22050, 1024 }));

    TEST(Glide, OneSecondAt44100HasTheKnownPerSampleCoefficient)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(1.0);
        // The rate is never set, so this relies on 44100 as the node's rate. 1 - e^(-3/44100) is
        // about 6.8025e-5, inside the 1e-7 tolerance.
        EXPECT_NEAR(node->MorphCoefSample(), 6.8e-5, 0.01e-5);
    }

    TEST(Glide, CoefficientsFollowRateAndBlockSizeChanges)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N", 64);
        node->SetzmDXMorphTime(1.0);
        const double before = node->MorphCoefSample();
        node->SetzmDXSampleRate(22050);
        // Fewer samples per morph time means a larger step per sample.
        EXPECT_GT(node->MorphCoefSample(), before);
        node->SetzmDXSampleCountDSP(128);
        // At 22050 Hz with 128-sample blocks there are about 172.3 blocks per second.
        EXPECT_NEAR(node->MorphCoefBlock(), 1.0 - std::exp(-3.0 / (22050.0 / 128)), 1e-12);
    }

    TEST(Glide, WithoutMorphTimeNothingGlidesAndParametersJump)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        // A zero or negative morph time sets every coefficient to -1, and MorphGliding then jumps
        // the value straight to its target.
        for (double seconds : { 0.0, -1.0 }) {
            node->SetzmDXMorphTime(seconds);
            EXPECT_EQ(node->MorphCoefSample(), -1.0);
            EXPECT_EQ(node->MorphCoef64(), -1.0);
            EXPECT_EQ(node->MorphCoefBlock(), -1.0);
            double value = 0.0;
            EXPECT_FALSE(node->MorphGliding(value, 0.0, 5.0));
            EXPECT_EQ(value, 5.0);
            EXPECT_FALSE(node->Gliding());
        }
    }

    TEST(Glide, ParameterGlidesUntilWithinToleranceThenSnaps)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(1.0);
        double value = 0.0;
        // MorphGliding only decides whether to glide; the value stays at 0 until a Glide step
        // moves it.
        EXPECT_TRUE(node->MorphGliding(value, 0.01, 1.0));
        EXPECT_TRUE(node->Gliding());
        EXPECT_EQ(value, 0.0);
        value = 0.995;
        // 0.995 lies within 0.01 of 1.0, so the value snaps to the target.
        EXPECT_FALSE(node->MorphGliding(value, 0.01, 1.0));
        EXPECT_EQ(value, 1.0);
        EXPECT_FALSE(node->Gliding());
    }

    TEST(Glide, HoldFreezesGlidingValuesAndGlideResumes)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(0.01);
        node->target[0] = 100.0;
        // The flag alternates from call to call so each GetOutput counts as a fresh block. A 0.01
        // s morph time makes one block move the value visibly.
        node->GetOutput(16, true);
        const double moved = node->value[0];
        ASSERT_GT(moved, 0.0);

        TDXMsg command = MakeMsg("M_MorphCommand");
        command.IntValue = kMorphHold;
        node->MessageReceive(nullptr, command);
        node->GetOutput(16, false);
        node->GetOutput(16, true);
        EXPECT_EQ(node->value[0], moved);
        // A parameter already at its target does not end the hold of the others.
        EXPECT_EQ(node->MorphMode(), kMorphHold);

        command.IntValue = kMorphGlide;
        node->MessageReceive(nullptr, command);
        node->GetOutput(16, false);
        EXPECT_GT(node->value[0], moved);
    }

    TEST(Glide, JumpMakesTheNextBlockUseEveryTargetThenGlidingResumes)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(10.0);
        node->target[0] = 50.0;
        node->target[1] = -50.0;
        node->GetOutput(16, true);
        ASSERT_LT(node->value[0], 50.0);

        // After a jump, the next block puts both values on their targets and the mode returns to
        // glide by itself.
        node->SetMorphMode(kMorphJump);
        node->GetOutput(16, false);
        EXPECT_EQ(node->value[0], 50.0);
        EXPECT_EQ(node->value[1], -50.0);
        EXPECT_EQ(node->MorphMode(), kMorphGlide);

        node->target[0] = 0.0;
        node->GetOutput(16, true);
        // The new target glides from 50 toward 0, so after one block the value lies strictly
        // between them.
        EXPECT_GT(node->value[0], 0.0);
        EXPECT_LT(node->value[0], 50.0);
    }

    TEST(Glide, MorphStopEndsTheGlideWhereItIs)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(1.0);
        node->target[0] = 10.0;
        node->GetOutput(16, true);
        TDXMsg command = MakeMsg("M_MorphCommand");
        command.IntValue = kMorphCommandStop;
        // The stop command freezes the target at the current value, so the next block moves
        // nothing.
        node->MessageReceive(nullptr, command);
        const double stopped = node->value[0];
        EXPECT_EQ(node->target[0], stopped);
        node->GetOutput(16, false);
        EXPECT_EQ(node->value[0], stopped);
        EXPECT_FALSE(node->Gliding());
    }

    TEST(Glide, MorphTickIsTrueOnEverySixtyFourthCall)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        std::vector<int> ticks;
        for (int call = 1; call <= 200; ++call)
            if (node->MorphTick())
                ticks.push_back(call);
        // The counter fires on calls 64, 128 and 192 out of 200.
        EXPECT_EQ(ticks, (std::vector<int> { 64, 128, 192 }));
    }

    TEST(Glide, EverySixtyFourthSampleOfALoopTakesOnePerSixtyFourStep)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(1.0);
        double glided = 0.0, expected = 0.0;
        std::vector<int> moves;
        for (int call = 1; call <= 200; ++call)
            if (node->GlideEvery64(glided, 1.0)) {
                moves.push_back(call);
                node->GlidePer64(expected, 1.0);
            }
        EXPECT_EQ(moves, (std::vector<int> { 64, 128, 192 }));
        EXPECT_GT(glided, 0.0);
        // GlideEvery64 moves only on ticks, and then by the same step as GlidePer64, so the two
        // values match exactly.
        EXPECT_EQ(glided, expected);
    }

    TEST(Glide, PerSixtyFourStepUsesItsOwnCoefficient)
    {
        Component form(nullptr);
        auto* node = MakeNode<GlidingNode>(form, "N");
        node->SetzmDXMorphTime(1.0);
        double perSample = 0.0, per64 = 0.0;
        for (int i = 0; i < 64 * 100; ++i) {
            node->GlidePerSample(perSample, 1.0);
            if (node->MorphTick())
                node->GlidePer64(per64, 1.0);
        }
        // Over 6400 samples, 100 per-64 steps stay within 1e-3 of 6400 per-sample steps, because
        // each coefficient is built for its own step count.
        EXPECT_NEAR(per64, perSample, 1e-3);
    }

} // namespace
} // namespace nd::test
