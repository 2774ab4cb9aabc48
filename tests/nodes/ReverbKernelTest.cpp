// The reverb's arithmetic: its coefficients for room size and damping, the freeze, and line
// lengths that never reach past the memory a line has.
#include "nodes/ReverbKernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd::test {
namespace {

    // One row of the coefficient table: the room and damp passed to SetCoefficients, then the
    // input gain and the feedback, damp1 and damp2 that every comb must hold afterwards, compared
    // exactly as floats.
    struct CoefficientCase {
        double room, damp;
        float gain, feedback, damp1, damp2;
    };

    TEST(ReverbKernel, roomSizeSetsTheFeedbackDampingTheLowPassAndFromPoint97TheTailFreezes)
    {
        // Below 0.97 the feedback is room * 0.38 + 0.6 (0.5 gives 0.79, 0 gives 0.6), damp1 is
        // damp * 0.9 (0.5 gives 0.45) and damp2 is 1 - damp1; from 0.97 up the gain is 0, the
        // feedback 1 and damp1 0 whatever the damp. The 0.96 row is written as the expression so
        // its float rounding matches exactly.
        const std::vector<CoefficientCase> cases {
            { 0.5, 0.0, 0.03f, 0.79f, 0.0f, 1.0f }, // plain feedback combs
            { 0.5, 0.5, 0.03f, 0.79f, 0.45f, 1.0f - 0.45f },
            { 0.0, 1.0, 0.03f, 0.6f, 0.9f, 1.0f - 0.9f },
            { 0.96, 0.2, 0.03f, static_cast<float>(0.96 * 0.38 + 0.6), 0.18f, 1.0f - 0.18f },
            { 0.97, 0.5, 0.0f, 1.0f, 0.0f, 1.0f }, // frozen: no input, no loss
            { 1.0, 1.0, 0.0f, 1.0f, 0.0f, 1.0f },
        };
        for (const CoefficientCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "room " << c.room << ", damp " << c.damp);
            ReverbKernel kernel;
            // With an increase of 0 every line holds its tuning length; ASSERT ends the case if
            // the memory could not be had.
            ASSERT_TRUE(kernel.Allocate(0));
            kernel.SetCoefficients(c.room, c.damp);
            EXPECT_EQ(kernel.InputGain(), c.gain);
            // All eight combs are checked because they must share the same coefficients.
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(kernel.Comb(i).feedback, c.feedback);
                EXPECT_EQ(kernel.Comb(i).damp1, c.damp1);
                EXPECT_EQ(kernel.Comb(i).damp2, c.damp2);
            }
        }
    }

    TEST(ReverbKernel, linesAreLengthenedAlikeButNeverBeyondTheirAllocation)
    {
        ReverbKernel kernel;
        ASSERT_TRUE(kernel.Allocate(50));
        EXPECT_EQ(kernel.AllocatedIncrease(), 50);
        EXPECT_EQ(kernel.Comb(0).Length(), 1116 + 50);
        EXPECT_EQ(kernel.Allpass(3).Length(), 225 + 50);

        kernel.Resize(23);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(kernel.Comb(i).Length(), ReverbKernel::kCombLengths[i] + 23);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kernel.Allpass(i).Length(), ReverbKernel::kAllpassLengths[i] + 23);

        // 1000 exceeds the allocated 50, so the lines stop at tuning + 50 rather than growing.
        kernel.Resize(1000); // more than there is memory for
        EXPECT_EQ(kernel.Comb(7).Length(), 1617 + 50);
        EXPECT_EQ(kernel.Allpass(0).Length(), 556 + 50);
    }

    TEST(ReverbKernel, resizeSilencesTheLinesAndRewindsAPositionAtTheirEnd)
    {
        ReverbKernel kernel;
        ASSERT_TRUE(kernel.Allocate(0));
        kernel.SetCoefficients(0.5, 0.0);
        std::vector<std::int32_t> in(1200, 0), out(1200);
        in[0] = 10000;
        kernel.Process(in, out);
        // All-pass 3 wraps every 225 samples, so after 1200 samples it stands at 1200 % 225 = 75.
        ASSERT_EQ(kernel.Allpass(3).Position(), 1200 % 225);
        // The lone impulse at sample 0 reaches the output once it has passed comb 0's 1116
        // samples.
        ASSERT_NE(out[1116], 0);

        kernel.Resize(-1000); // a length below the tuning is the tuning
        EXPECT_EQ(kernel.Comb(0).Length(), 1116);
        // The comb had wrapped once, 1200 - 1116 = 84, which still lies inside the line; the
        // following silent block shows the resize also zeroed the stored samples.
        EXPECT_EQ(kernel.Comb(0).Position(), 84) << "inside the line: kept";
        kernel.Process(std::vector<std::int32_t>(1200, 0), out);
        EXPECT_EQ(out, std::vector<std::int32_t>(1200, 0)) << "the tail is gone";
    }

} // namespace
} // namespace nd::test
