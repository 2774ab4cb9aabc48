// The oscilloscope capture node: what it captures after an upward zero crossing, how a capture is
// held for the reader and released, and how a larger capture asked for while running reaches the
// ring only at a cycle start, never letting a capture run past the ring in use.
#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "OfflineGraph.h"
#include "TableTestKit.h"

#include <gtest/gtest.h>

#include <numeric>

namespace nd::test {
namespace {

    std::vector<std::int32_t> Ramp(std::int32_t first, std::size_t n)
    {
        std::vector<std::int32_t> v(n);
        std::iota(v.begin(), v.end(), first);
        return v;
    }

    std::vector<std::int32_t> Copy(std::span<const std::int32_t> s)
    {
        return { s.begin(), s.end() };
    }

    struct ScopeGraph : testing::Test {
        OfflineGraph g { 44100, 64 };
        TzmDXAnalyseTriggerBuffer* scope = nullptr;

        void SetUp() override
        {
            g.SetSources({ {} });
            scope = g.Add<TzmDXAnalyseTriggerBuffer>("OscL", { "In0" });
            scope->SetzmDXSampleCountBuffer(300);
            g.Output("OscL", 0);
        }
        // Ten negative samples, then 0, step, 2 step, ...: the capture starts at step.
        void PlayCrossingRamp(std::int32_t step = 1, std::size_t length = 1000)
        {
            std::vector<std::int32_t> s(10, -1);
            for (std::size_t n = 0; n < length; ++n)
                s.push_back(static_cast<std::int32_t>(n) * step);
            g.SetSources({ s });
            g.Render(static_cast<std::int64_t>(s.size()));
        }
    };

    std::vector<std::int32_t> StepRamp(std::int32_t step, std::size_t n)
    {
        std::vector<std::int32_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = static_cast<std::int32_t>(i + 1) * step;
        return v;
    }

    TEST_F(ScopeGraph, capturesTheSamplesThatFollowAnUpwardZeroCrossing)
    {
        EXPECT_TRUE(scope->CapturedSamples().empty());
        PlayCrossingRamp();
        ASSERT_TRUE(scope->zmDXBufferReady());
        EXPECT_EQ(Copy(scope->CapturedSamples()), Ramp(1, 300));
    }

    TEST_F(ScopeGraph, aHeldCaptureStaysUntilTheReaderReleasesIt)
    {
        PlayCrossingRamp();
        PlayCrossingRamp(2);
        EXPECT_EQ(Copy(scope->CapturedSamples()), Ramp(1, 300)) << "held, not recorded over";
        scope->SetzmDXBufferReady(false);
        EXPECT_TRUE(scope->CapturedSamples().empty());
        PlayCrossingRamp(2);
        ASSERT_TRUE(scope->zmDXBufferReady());
        EXPECT_EQ(Copy(scope->CapturedSamples()), StepRamp(2, 300));
    }

    TEST_F(ScopeGraph, aSignalThatNeverGoesNegativeIsNeverCaptured)
    {
        g.SetSources({ Ramp(0, 5000) });
        g.Render(5000);
        EXPECT_FALSE(scope->zmDXBufferReady());
    }

    TEST_F(ScopeGraph, writingReadyTrueStopsACaptureAndFalseWaitsForTheNextCrossing)
    {
        scope->SetzmDXSampleCountBuffer(3000);
        PlayCrossingRamp(); // about 1000 of 3000 recorded
        ASSERT_FALSE(scope->zmDXBufferReady());
        scope->SetzmDXBufferReady(true);
        scope->SetzmDXBufferReady(false);
        PlayCrossingRamp(3, 4000);
        ASSERT_TRUE(scope->zmDXBufferReady());
        EXPECT_EQ(Copy(scope->CapturedSamples()), StepRamp(3, 3000));
    }

    // The node pulled cycle by cycle while it counts as running, fed by a sawtooth that crosses
    // zero upward every 500 samples.
    struct RunningScope : testing::Test {
        static constexpr int kBlock = 64;
        Component form { nullptr };
        TzmDXAnalyseTriggerBuffer* scope = nullptr;
        bool toggle = false;

        void SetUp() override
        {
            auto* src = new SignalSource(
                &form, [](std::int64_t n) { return static_cast<std::int32_t>(n % 500) - 10; });
            src->SetName("Src");
            scope = new TzmDXAnalyseTriggerBuffer(&form);
            scope->SetName("OscL");
            scope->SetzmDXSampleCountDSP(kBlock);
            scope->SetzmDXInputList({ "Src" });
            scope->SetzmDXSampleCountBuffer(64);
            scope->SetRunning(true);
        }
        void TearDown() override { scope->SetRunning(false); }
        void Pull()
        {
            toggle = !toggle;
            scope->GetOutput(kBlock, toggle);
        }
        void PullUntilReady()
        {
            for (int c = 0; c < 1000 && !scope->zmDXBufferReady(); ++c)
                Pull();
            ASSERT_TRUE(scope->zmDXBufferReady());
        }
    };

    // After the crossing from -1 to 0 the sawtooth continues 1, 2, ... 489, -10, -9, ...
    void ExpectSawtoothCapture(std::span<const std::int32_t> captured, std::size_t length)
    {
        ASSERT_EQ(captured.size(), length);
        for (std::size_t i = 0; i < length; ++i)
            ASSERT_EQ(captured[i], static_cast<std::int32_t>((i + 11) % 500) - 10) << i;
    }

    TEST_F(RunningScope, aLargerCaptureAskedForWhileRunningReachesTheRingOnlyAtACycleStart)
    {
        scope->SetzmDXSampleCountBuffer(4096);
        EXPECT_EQ(scope->zmDXSampleCountBuffer(), 4096);
        EXPECT_EQ(scope->RingLength(), 64) << "not before the next cycle";

        // A capture between the request and the cycle start is bounded by the ring in use.
        std::vector<std::int32_t> in { -3, -1 };
        const auto ramp = Ramp(0, 200);
        in.insert(in.end(), ramp.begin(), ramp.end());
        scope->Process(in.data(), {}, static_cast<int>(in.size()));
        ASSERT_TRUE(scope->zmDXBufferReady());
        EXPECT_EQ(Copy(scope->CapturedSamples()), Ramp(1, 64));

        // While the reader holds that capture its ring stays in place.
        Pull();
        EXPECT_EQ(scope->RingLength(), 64);
        EXPECT_EQ(Copy(scope->CapturedSamples()), Ramp(1, 64));

        scope->SetzmDXBufferReady(false);
        Pull();
        EXPECT_EQ(scope->RingLength(), 4096) << "switched at the start of the next cycle";
        PullUntilReady();
        ExpectSawtoothCapture(scope->CapturedSamples(), 4096);
    }

    TEST_F(RunningScope, aShorterCaptureLengthTakesEffectAtOnceInsideTheRing)
    {
        scope->SetzmDXSampleCountBuffer(40);
        EXPECT_EQ(scope->RingLength(), 64);
        PullUntilReady();
        ExpectSawtoothCapture(scope->CapturedSamples(), 40);
    }

    TEST(TzmDXAnalyseTriggerBuffer, aLargerRingWhileStoppedDropsTheHeldCapture)
    {
        Component form(nullptr);
        auto* scope = new TzmDXAnalyseTriggerBuffer(&form);
        scope->SetzmDXSampleCountBuffer(16);
        const auto in = Ramp(-1, 40);
        scope->Process(in.data(), {}, static_cast<int>(in.size()));
        ASSERT_TRUE(scope->zmDXBufferReady());
        scope->SetzmDXSampleCountBuffer(1000);
        EXPECT_EQ(scope->RingLength(), 1000);
        EXPECT_FALSE(scope->zmDXBufferReady());
        EXPECT_TRUE(scope->CapturedSamples().empty());
    }

} // namespace
} // namespace nd::test
