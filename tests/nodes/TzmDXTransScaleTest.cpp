// The scale node as a listener (or the limiter's multiplier) hears it: the identity curve passes
// the signal bit for bit, a waveshaper bends levels and stays bounded for any input, the limiter
// modes output the gain the curve asks for, a new curve arrives at the start of a cycle, and the
// points travel in the sheet block.
#include "OfflineGraph.h"
#include "TableTestKit.h"

#include "engine/Stream.h"
#include "nodes/TzmDXTransScale.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <vector>

namespace nd::test {
namespace trans_scale_test {

    // Tests the scale node between a SignalSource and output channel 0, driving it with sines,
    // constant levels and a table of extreme 32-bit values. Curves are text lines of an input dB,
    // an output dB and a flag. Scale mode maps each sample's level through the curve and keeps its
    // sign, while the limit modes output the gain the curve asks for. The morphing limit mode
    // updates only every 64 samples and glides over its morph time. The fixture tracks the source
    // frame each render starts at, because the device advances whole 256-frame blocks, and the
    // last test sizes and round-trips the sheet block.
    constexpr int kRate = 44100;
    // Full scale (0 dB), which the limit modes output as unity gain.
    constexpr std::int32_t kD = 32767;

    // "Src" (signal(n)) -> "Scale" -> output channel 0.
    struct ScaleRender : testing::Test {
        OfflineGraph graph { kRate, 256, 1 };
        // Tests replace this between renders, and the source calls through it on every pull.
        std::function<std::int32_t(std::int64_t)> signal = [](std::int64_t) { return 0; };
        SignalSource* src
            = new SignalSource(&graph.form, [this](std::int64_t n) { return signal(n); });
        TzmDXTransScale* scale = nullptr;

        void SetUp() override
        {
            src->SetName("Src");
            scale = graph.Add<TzmDXTransScale>("Scale", { "Src" });
            graph.Output("Scale", 0);
        }
        void Curve(const char* text) { scale->SetzmDXPointsText(text); }
        // The source's frame number of the first sample of the last render: the device renders
        // whole blocks, so a render of fewer frames still moves the source on by a block.
        std::int64_t first = 0;
        std::int64_t next = 0;
        // Rounds each request up to whole 256-frame blocks. For example, Render(11) starting from
        // next = 0 sets first = 0 and next = 256, so the next Render(11) begins at source frame
        // 256.
        std::vector<std::int32_t> Render(std::int64_t frames)
        {
            first = next;
            next += (frames + 255) / 256 * 256;
            return graph.Render(frames)[0];
        }
    };

    // Cycles through 11 values: zero, ±1, the 16-bit extremes, values past 16 bits, the 32-bit
    // limits and two ordinary values.
    std::int32_t Edge(std::int64_t n)
    {
        static const std::int32_t values[]
            = { 0, 1, -1, 32767, -32768, 100000, -100000, INT_MAX, INT_MIN, 12345, -777 };
        return values[n % 11];
    }

    TEST_F(ScaleRender, identityCurvePassesTheSignalBitForBitInScaleMode)
    {
        const auto sine = Sine(441.0, kRate, 1024, 30000.0);
        // Every third sample is an edge value and the rest follow the sine.
        signal = [&](std::int64_t n) { return n % 3 == 0 ? Edge(n) : sine[n % 1024]; };
        std::vector<std::int32_t> expected(1024);
        for (int n = 0; n < 1024; ++n)
            expected[static_cast<std::size_t>(n)] = signal(n);
        EXPECT_EQ(Render(1024), expected) << "no points";

        scale->ResetPoints(); // (-90, -90), (40, 40)
        std::vector<std::int32_t> next(1024);
        for (int n = 0; n < 1024; ++n)
            next[static_cast<std::size_t>(n)] = signal(1024 + n);
        // 1024 is a whole number of blocks, so this render begins at source frame 1024.
        EXPECT_EQ(Render(1024), next) << "the default curve";
    }

    TEST_F(ScaleRender, identityCurveInLimitModeOutputsFullScaleWithoutPullingItsInput)
    {
        scale->ResetPoints();
        scale->SetzmDXMode(TDXScaleMode::stmLimit);
        signal = [](std::int64_t) { return 5000; };
        const auto out = Render(512);
        // Every sample is the unity gain kD, and the source was never pulled.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](auto v) { return v == kD; }));
        EXPECT_FALSE(src->zmDXOutputReady());
    }

    TEST_F(ScaleRender, limiterCurveGivesTheGainThatHoldsLevelsAtMinusTwentyDecibels)
    {
        Curve("-90 -90 false\n-20 -20 true\n40 -20 false");
        scale->SetzmDXMode(TDXScaleMode::stmLimit);
        struct Case {
            std::int32_t in, gain;
        };
        // Above -20 dB the gain is 10^(-(L + 20) / 20) * D, below it D; the sign is the input's.
        const Case cases[] = { { 32767, 3277 }, { -32767, -3277 }, { 16384, 6553 }, { 3276, kD },
            { 1000, kD }, { 0, kD }, { -5, -kD } };
        // The cases repeat every 7 frames, so the first render's frames 0 to 6 are the cases in
        // order. For example, 32767 is 0 dB, giving 10^(-20/20) * 32767 = 3276.7, which rounds to
        // 3277. 3276 lies just below -20 dB, so it gets kD.
        signal = [&](std::int64_t n) { return cases[n % std::size(cases)].in; };
        const auto out = Render(std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(out[i], cases[i].gain) << cases[i].in;
    }

    TEST_F(ScaleRender, waveshaperBendsLevelsAboveTheKneeAndPassesThoseBelow)
    {
        Curve("-90 -90 false\n-6 -6 true\n40 -6 false");
        const auto loud = Sine(441.0, kRate, 4410, 32767.0);
        signal = [&](std::int64_t n) { return loud[static_cast<std::size_t>(n % 4410)]; };
        const auto out = Render(4410);
        // 10^(-6/20) * 32767 = 16422.4, rounded to 16422.
        EXPECT_EQ(PeakMagnitude(out), 16422) << "10^(-6/20) * 32767";
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE(loud[i] == 0 ? out[i] == 0 : (out[i] > 0) == (loud[i] > 0)) << i;

        // An amplitude of 10000 is about -10.3 dB, below the -6 dB knee, so the samples pass
        // unchanged.
        const auto quiet = Sine(441.0, kRate, 4410, 10000.0);
        signal = [&](std::int64_t n) { return quiet[static_cast<std::size_t>(n % 4410)]; };
        const auto passed = Render(4410);
        for (std::size_t i = 0; i < passed.size(); ++i)
            ASSERT_EQ(passed[i], signal(first + static_cast<std::int64_t>(i))) << i;
    }

    TEST_F(ScaleRender, waveshaperOutputStaysBoundedWithItsSignForExtremeInput)
    {
        signal = Edge;
        Curve("-90 -90 false\n0 0 true\n40 0 false");
        const auto out = Render(11);
        for (int i = 0; i < 11; ++i) { // nothing louder than 0 dB, every sign kept
            const std::int32_t in = Edge(first + i), v = out[static_cast<std::size_t>(i)];
            // The magnitude is taken as a long long, because |INT_MIN| does not fit in 32 bits.
            EXPECT_LE(std::llabs(v), kD) << in;
            EXPECT_EQ(v > 0, in > 0) << in;
            EXPECT_EQ(v < 0, in < 0) << in;
        }

        Curve("-90 200 false\n40 300 false"); // far beyond any sample
        const auto huge = Render(11);
        for (int i = 0; i < 11; ++i) {
            const std::int32_t in = Edge(first + i);
            // The output saturates at INT_MAX for positive inputs and at -INT_MAX, not INT_MIN,
            // for negative ones, while zero stays zero.
            EXPECT_EQ(huge[static_cast<std::size_t>(i)], in > 0 ? INT_MAX : (in < 0 ? -INT_MAX : 0))
                << in;
        }
        scale->SetzmDXMode(TDXScaleMode::stmLimit);
        for (const std::int32_t v : Render(11))
            EXPECT_EQ(std::llabs(v), INT_MAX) << "the limiter's gain saturates too";
    }

    TEST_F(ScaleRender, morphingLimiterHoldsItsGainForSixtyFourSamplesAndGlidesToIt)
    {
        Curve("-90 -90 false\n-20 -20 true\n40 -20 false");
        scale->SetzmDXMode(TDXScaleMode::stmLimitMorph);
        // Alternating ±32767 is always 0 dB, so the target gain is 3277.
        signal = [](std::int64_t n) { return n % 2 ? 32767 : -32767; };
        const auto jump = Render(256);
        // The gain changes only at the tick on every 64th sample (index 63, 127, ...). Before the
        // first tick the old gain kD is held, and sample 62 is even and so negative.
        for (std::size_t i = 63; i < 256; ++i)
            ASSERT_EQ(std::llabs(jump[i]), 3277) << "morph time 0: the gain jumps at the tick";
        EXPECT_EQ(jump[62], -kD) << "held until the first tick; the sign is the input's";

        scale->SetzmDXMorphTime(0.2);
        signal = [](std::int64_t) { return 1000; }; // below the knee: back to D
        // 17 * 256 = 4352 = 68 * 64 samples, so the last index, 4351, is a tick.
        const auto glide = Render(17 * 256); // about 0.1 s, ending on a tick
        for (std::size_t i = 1; i < glide.size(); ++i) {
            // Only indices where i % 64 == 63 may change value.
            if (i % 64 != 63) {
                ASSERT_EQ(glide[i], glide[i - 1]) << "held between ticks, sample " << i;
            }
        }
        EXPECT_GT(glide[100], 3277);
        EXPECT_LT(glide.back(), kD);
        EXPECT_GT(glide.back(), glide[100]);
        EXPECT_NEAR(scale->GlidedGain(), glide.back(), 1.0);
    }

    TEST_F(ScaleRender, identityCurveInMorphingLimitModeGlidesBackToFullScale)
    {
        Curve("-90 -90 false\n-20 -20 true\n40 -20 false");
        scale->SetzmDXMode(TDXScaleMode::stmLimitMorph);
        signal = [](std::int64_t) { return 32767; };
        // One block at 0 dB sets the gain to 3277 before the curve is reset.
        Render(256);
        scale->SetzmDXMorphTime(0.05);
        // The identity curve sets the target back to kD, and half a second is long enough for the
        // 0.05 glide to finish.
        scale->ResetPoints();
        const auto out = Render(kRate / 2);
        EXPECT_GT(out[200], 3277);
        EXPECT_LT(out[200], kD);
        EXPECT_EQ(out.back(), kD);
        EXPECT_LT(out[0], out[200]) << "it rises";
    }

    TEST_F(ScaleRender, aPointEditSoundsOnlyAfterTheNextRereadAndFromTheNextCycle)
    {
        Curve("-90 -90 false\n0 -20 true\n40 -20 false");
        scale->SetzmDXMode(TDXScaleMode::stmLimit);
        signal = [](std::int64_t) { return 32767; };
        Render(256);
        // The point is edited in place, and the running curve does not change until RequestReread.
        scale->zmDXPoints().Item(1).SetzmDXOutputdB(-6.0);
        EXPECT_EQ(Render(256)[0], 3277) << "not re-read yet";
        scale->RequestReread();
        // 10^(-6/20) * 32767 = 16422.
        EXPECT_EQ(Render(256)[0], 16422) << "a 0 dB input now meets the curve at -6 dB";
    }

    TEST(TzmDXTransScale, sheetBlockHoldsThePointsButNotTheMode)
    {
        Component form(nullptr);
        auto* saved = new TzmDXTransScale(&form);
        saved->SetzmDXPointsText("-90 -90 false\n-20.5 -18.25 true\n40 -3 false");
        saved->SetzmDXMode(TDXScaleMode::stmLimit);
        MemoryStream s;
        saved->SaveToStream(s);

        MemoryStream base;
        (new TzmDXTransInput(&form))->SaveToStream(base);
        // After the base input's bytes come 4 bytes, then 17 bytes for each of the 3 points.
        EXPECT_EQ(s.Bytes().size(), base.Bytes().size() + 4 + 3 * 17);

        auto* loaded = new TzmDXTransScale(&form);
        MemoryStream in(s.Bytes());
        loaded->LoadFromStream(in, loaded->StreamVersion());
        EXPECT_TRUE(loaded->zmDXPoints().SameAs(saved->zmDXPoints()));
        // The mode is not stored, so the loaded node keeps the default stmScale.
        EXPECT_EQ(loaded->zmDXMode(), TDXScaleMode::stmScale);

        auto bytes = s.Bytes();
        bytes.pop_back();
        MemoryStream shortBlock(bytes);
        // The curve is reset to its two default points before the failing load, so the count
        // proves the load changed nothing.
        loaded->ResetPoints();
        EXPECT_THROW(loaded->LoadFromStream(shortBlock, loaded->StreamVersion()), StreamError);
        EXPECT_EQ(loaded->zmDXPoints().Count(), 2) << "a short block keeps the curve";
    }

} // namespace trans_scale_test
} // namespace nd::test
