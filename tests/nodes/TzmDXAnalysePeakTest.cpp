// The peak meter node in a rendered graph: the level it measures, its hold across "M_Timer2"
// resets, the answers to its queries; and every pass-through analysis node delivers its input
// unchanged.
#include "nodes/TzmDXAnalysePeak.h"
#include "OfflineGraph.h"
#include "engine/LevelFunctions.h"
#include "engine/TDXMsg.h"
#include "nodes/TzmDXAnalyseTrigger.h"
#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace nd::test {
namespace analyse_peak_test {

    // Sample rate shared by the rendered graphs. With the 441 Hz sine below it gives exactly 44100
    // / 441 = 100 samples per cycle.
    constexpr int kRate = 44100;

    TEST(TzmDXAnalysePeak, aSineOfAmplitude10000PeaksAtExactly10000)
    {
        OfflineGraph g;
        g.SetSources({ Sine(441.0, kRate, 1024, 10000.0) });
        auto* peak = g.Add<TzmDXAnalysePeak>("Peak", { "In0" });
        g.Output("Peak", 0);
        g.Render(1024);
        EXPECT_EQ(peak->zmDXPeakLevel(), 10000);
        EXPECT_EQ(peak->zmDXHoldLevel(), 10000);
        // Full scale here is 32767, so the expected value is 20·log10(10000/32767) ≈ −10.31 dB.
        EXPECT_DOUBLE_EQ(peak->zmDXPeakLeveldB(), 20.0 * std::log10(10000.0 / 32767.0));
    }

    TEST(TzmDXAnalysePeak, measuresTheLargestMagnitudeOfEveryInputAndTheMostNegativeSample)
    {
        OfflineGraph g;
        // Across both inputs the largest magnitude belongs to INT32_MIN. That magnitude is
        // 2147483648, one more than an int32 can hold. The expectation is INT32_MAX, so the level
        // is capped rather than wrapped to a negative value.
        g.SetSources({ { 5, -300, 7 }, { 100, INT32_MIN, 0 } });
        auto* peak = g.Add<TzmDXAnalysePeak>("Peak", { "In0", "In1" });
        g.Output("Peak", 0);
        g.Render(256);
        EXPECT_EQ(peak->zmDXPeakLevel(), INT32_MAX);
    }

    TEST(TzmDXAnalysePeak, eachTimer2TickStartsANewMeasurementAndTheHoldOutlastsTenOfThem)
    {
        OfflineGraph g;
        g.SetSources({ { 0, -8000, 0 } });
        auto* peak = g.Add<TzmDXAnalysePeak>("Peak", { "In0" });
        g.Output("Peak", 0);
        g.Render(256);
        // −8000 is the most negative sample, so the first measurement is its magnitude, 8000.
        ASSERT_EQ(peak->zmDXPeakLevel(), 8000);
        // From here on the loudest sample is 50. Each new measurement reads 50 while the hold may
        // still show the earlier 8000.
        g.SetSources({ { 0, 50 } });
        TDXMsg tick = MakeMsg("M_Timer2");
        for (int r = 1; r <= 11; ++r) {
            // The tick only raises the reset flag. The next rendered cycle consumes it and starts
            // the new measurement.
            peak->MessageReceive(nullptr, tick);
            EXPECT_TRUE(peak->zmDXReset());
            g.Render(256);
            EXPECT_FALSE(peak->zmDXReset()) << "the cycle took the reset";
            EXPECT_EQ(peak->zmDXPeakLevel(), 50) << "tick " << r;
            // Trace: the hold of 8000 survives ticks 1 to 10 and gives way to the current 50 on
            // tick 11.
            EXPECT_EQ(peak->zmDXHoldLevel(), r <= 10 ? 8000 : 50) << "tick " << r;
        }
    }

    TEST(TzmDXAnalysePeak, answersItsQueriesWithTheLevelsInDb)
    {
        Component form(nullptr);
        auto* peak = new TzmDXAnalysePeak(&form);
        // Only the peak query is renamed. The hold query keeps its default name, as the second
        // message shows.
        peak->SetzmDXMessageGetPeakLeveldB("M_GET_PeakLeveldBOutL");
        peak->SetzmDXPeakLevel(16384);
        peak->SetzmDXHoldLevel(0);
        TDXMsg ask = MakeMsg("M_GET_PeakLeveldBOutL");
        peak->MessageReceive(nullptr, ask);
        EXPECT_TRUE(ask.Answered);
        // 16384 is about half of 32767, so this reads close to 20·log10(0.5) ≈ −6.02 dB.
        EXPECT_DOUBLE_EQ(ask.dBValue, LevelToDb(16384, 32767));
        TDXMsg askHold = MakeMsg("M_GET_HoldLeveldB");
        peak->MessageReceive(nullptr, askHold);
        EXPECT_TRUE(askHold.Answered);
        // −90.31 is 20·log10(1/32767), so a level of 0 reads as that value rather than as minus
        // infinity.
        EXPECT_NEAR(askHold.dBValue, -90.31, 0.005) << "a level of 0 reads as the bottom value";
        TDXMsg other = MakeMsg("M_GET_PeakLeveldB");
        peak->MessageReceive(nullptr, other);
        // After the rename the peak query answers only to its new name.
        EXPECT_FALSE(other.Answered) << "the renamed query no longer answers the plain name";
    }

    TEST(TzmDXAnalysePeak, levelsWrittenInDbAndLoadingTheFormZeroesThem)
    {
        Component form(nullptr);
        auto* peak = new TzmDXAnalysePeak(&form);
        form.BeginLoading();
        peak->SetzmDXPeakLeveldB(-6.0);
        // A value written in dB is stored as a level relative to full scale 32767.
        EXPECT_EQ(peak->zmDXPeakLevel(), DbToLevel(32767, -6.0));
        peak->SetzmDXHoldLevel(77);
        form.Loaded();
        // Loaded clears both levels, including the hold set to 77 during the load.
        EXPECT_EQ(peak->zmDXPeakLevel(), 0);
        EXPECT_EQ(peak->zmDXHoldLevel(), 0);
        // A negative number of hold steps is clamped to zero.
        peak->SetzmDXHoldSteps(-4);
        EXPECT_EQ(peak->zmDXHoldSteps(), 0);
    }

    // Each case builds one kind of analysis node on the given inputs and returns it through the
    // base type. That lets the tests call SetzmDXThruChannel on every kind alike.
    struct PassCase {
        const char* className;
        std::function<TzmDXTransInput*(OfflineGraph&, const std::vector<std::string>&)> add;
    };

    // The trigger and the buffer get a threshold and a capture length. The checks below look only
    // at their audio output, which must equal the input.
    const PassCase kPassThrough[] = {
        { "TzmDXAnalysePeak",
            [](OfflineGraph& g, const std::vector<std::string>& in) {
                return g.Add<TzmDXAnalysePeak>("Node", in);
            } },
        { "TzmDXAnalyseTrigger",
            [](OfflineGraph& g, const std::vector<std::string>& in) {
                auto* t = g.Add<TzmDXAnalyseTrigger>("Node", in);
                t->SetzmDXTriggerLevel(1000);
                return t;
            } },
        { "TzmDXAnalyseTriggerBuffer",
            [](OfflineGraph& g, const std::vector<std::string>& in) {
                auto* b = g.Add<TzmDXAnalyseTriggerBuffer>("Node", in);
                b->SetzmDXSampleCountBuffer(300);
                return b;
            } },
    };

    // Extremes, zero crossings and odd values: anything but a copy shows.
    std::vector<std::int32_t> Probe(std::int32_t seed)
    {
        // The five fixed values come first, then 1200 pseudo-random ones: 1205 samples in all.
        // With a 64-sample block that ends in a partial block of 1205 − 18·64 = 53 samples.
        std::vector<std::int32_t> v { INT32_MIN, INT32_MAX, 0, -1, 1 };
        // The seed is made unsigned so the multiplication below wraps modulo 2^32, which is
        // defined for unsigned arithmetic.
        std::uint32_t x = static_cast<std::uint32_t>(seed);
        for (int n = 0; n < 1200; ++n) {
            // This is a linear congruential step, so the same seed always yields the same
            // sequence.
            x = x * 1664525u + 1013904223u;
            v.push_back(static_cast<std::int32_t>(x));
        }
        return v;
    }

    TEST(AnalysisPassThrough, peakTriggerAndTriggerBufferDeliverTheirInputBitExact)
    {
        for (const PassCase& c : kPassThrough) {
            OfflineGraph g(kRate, 64);
            const auto signal = Probe(7);
            g.SetSources({ signal });
            c.add(g, { "In0" });
            g.Output("Node", 0);
            // The render covers exactly the probe's length, so the whole output can be compared
            // with the input.
            const auto out = g.Render(static_cast<std::int64_t>(signal.size()));
            EXPECT_EQ(out[0], signal) << c.className;
        }
    }

    TEST(AnalysisPassThrough, theInputNamedByTheThruChannelIsTheOneDelivered)
    {
        for (const PassCase& c : kPassThrough) {
            if (std::string(c.className) == "TzmDXAnalyseTriggerBuffer")
                continue; // it takes one input only
            OfflineGraph g(kRate, 64);
            const auto first = Probe(1), second = Probe(2);
            g.SetSources({ first, second });
            // Thru channel 1 is the second input, counting from zero. The seeds 1 and 2 make the
            // two inputs differ after the five fixed values, so delivering the wrong input would
            // show.
            c.add(g, { "In0", "In1" })->SetzmDXThruChannel(1);
            g.Output("Node", 0);
            const auto out = g.Render(static_cast<std::int64_t>(second.size()));
            EXPECT_EQ(out[0], second) << c.className;
        }
    }

} // namespace analyse_peak_test
} // namespace nd::test
