// The filter node: its response rendered through the offline device, stability while its
// settings sweep during a run, setters, messages and its sheet data.
#include "nodes/TzmDXTransIIR.h"

#include "OfflineGraph.h"
#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/TzmDXMessager.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nd::test {
namespace iir_test {

    // Tests the filter node by comparing its coefficients with direct calls to Design, and by
    // rendering tones and an offset through OfflineGraph to measure its response. It also sweeps
    // every mode, quality and frequency during rendering and checks the filter state after each
    // change. Setters and messages go through a TzmDXMessager hub and are checked for clamping,
    // for ignoring NaN, and for the message each accepted value sends. A change made while running
    // is shown to be designed only at the next rendered block. The sheet tests build each block
    // from the node's own saved bytes with the last 17 replaced, so a load differs only in
    // frequency, quality and mode.
    constexpr double kRate = 44100.0;

    // The test's stability check: both states must be finite, |c1| must be below 1 and |c0| below
    // 1 - c1, so c1 = -0.5 allows |c0| up to 1.5. A NaN coefficient fails, because any comparison
    // with NaN is false.
    bool Stable(const TDXBiquad& f)
    {
        return std::isfinite(f.s1) && std::isfinite(f.s2) && std::fabs(f.c1) < 1.0f
            && std::fabs(f.c0) < 1.0f - f.c1;
    }

    TEST(TzmDXTransIIR, startsAsALowPassAt440HzWithQualityOneAndTheMessageNames)
    {
        Component form(nullptr);
        TzmDXTransIIR node(&form);
        EXPECT_EQ(node.zmDXFrequency(), 440.0);
        EXPECT_EQ(node.zmDXQ(), 1.0);
        EXPECT_EQ(node.zmDXIIRMode(), TDXIIRMode::iirLowpass);
        EXPECT_EQ(node.zmDXMessageFrequency(), "M_ValueDouble");
        EXPECT_EQ(node.zmDXMessageQ(), "M_ValueDouble");
        EXPECT_EQ(node.MaxInputs(), 1);
        // The reference design uses the node's defaults at 44100 Hz. Matching c1 right after
        // construction shows the node designs in its constructor, and s1 == 0 shows the states
        // start cleared.
        TDXBiquad expected;
        Design(TDXIIRMode::iirLowpass, expected, kRate, 1.0, 440.0);
        EXPECT_EQ(node.Filter().c1, expected.c1) << "designed at once";
        EXPECT_EQ(node.Filter().s1, 0.0f);
    }

    // A 1 kHz low-pass with Q 0.7071 as a listener measures it: flat far below, -3 dB at the
    // corner, about -24 dB two octaves above.
    TEST(TzmDXTransIIR, lowPassAtOneKilohertzHasTheButterworthResponse)
    {
        // One test tone: its frequency, the level expected at the output in dB, and the tolerance
        // allowed.
        struct Tone {
            double hz;
            double expectedDb;
            double toleranceDb;
        };
        const Tone tones[] = { { 100.0, 0.0, 0.1 }, { 1000.0, -3.0, 0.5 }, { 4000.0, -24.0, 1.0 } };
        // Each tone gets its own source In<c>, its own filter and its own output channel c, so the
        // three measurements never mix.
        OfflineGraph graph(44100, 256, 3);
        std::vector<std::vector<std::int32_t>> sources;
        // Half a second at kRate (22050 samples) with an amplitude of 10000, which is the
        // reference for RatioDb below.
        for (const Tone& t : tones)
            sources.push_back(Sine(t.hz, kRate, 22050, 10000.0));
        graph.SetSources(sources);
        for (int c = 0; c < 3; ++c) {
            auto* filter = graph.Add<TzmDXTransIIR>(
                "Filter" + std::to_string(c), { "In" + std::to_string(c) });
            filter->SetzmDXFrequency(1000.0);
            filter->SetzmDXQ(0.7071);
            graph.Output(filter->Name(), c);
        }
        const auto out = graph.Render(22050);
        for (int c = 0; c < 3; ++c) {
            // The second half: the filter has settled; a whole number of periods of each tone.
            const std::span<const std::int32_t> settled(out[c].data() + 11025, 11025 - 1025);
            // The gain in dB is the measured amplitude over the input's 10000. For example, -3 dB
            // at the corner means an amplitude near 10000 * 10^(-3/20), which is about 7079.
            const double level = RatioDb(ToneAmplitude(settled, tones[c].hz, kRate), 10000.0);
            EXPECT_NEAR(level, tones[c].expectedDb, tones[c].toleranceDb) << tones[c].hz << " Hz";
        }
    }

    TEST(TzmDXTransIIR, highPassAtTwentyHertzRemovesAnOffsetAndKeepsTheTone)
    {
        // Runs at 11025 Hz: a 1000 Hz tone of amplitude 5000 rides on an offset of 8000, so the
        // input swings from 3000 to 13000.
        OfflineGraph graph(11025, 256, 1);
        std::vector<std::int32_t> in = Sine(1000.0, 11025.0, 11025, 5000.0);
        for (auto& x : in)
            x += 8000;
        graph.SetSources({ in });
        auto* filter = graph.Add<TzmDXTransIIR>("DCOIIR", { "In0" });
        filter->SetzmDXIIRMode(TDXIIRMode::iirHighpass);
        filter->SetzmDXFrequency(20.0);
        graph.Output("DCOIIR", 0);
        const auto out = graph.Render(11025);
        // The last 0.2 s (2205 samples), after 0.8 s of settling. At 11025 Hz that is exactly 200
        // periods of 1000 Hz, so the tone adds nothing to the mean and the mean measures only the
        // leftover offset.
        const std::span<const std::int32_t> late(out[0].data() + 11025 - 2205, 2205);
        double mean = 0.0;
        for (std::int32_t x : late)
            mean += x;
        EXPECT_NEAR(mean / late.size(), 0.0, 50.0);
        EXPECT_NEAR(ToneAmplitude(late, 1000.0, 11025.0), 5000.0, 100.0);
    }

    // The user sweeps the frequency of every mode up to and past the rate while the device runs,
    // with the most extreme qualities: the filter never leaves the stable range and its states
    // stay finite numbers, so the output never turns to noise or sticks at full scale.
    TEST(TzmDXTransIIR, sweepingEveryModesFrequencyUpToTheRateNeverLeavesStability)
    {
        OfflineGraph graph(44100, 256, 1);
        // A square wave at the 16-bit extremes that flips every 7 samples: samples 0 to 6 are
        // -32768, samples 7 to 13 are 32767, and so on.
        std::vector<std::int32_t> loud(1024);
        for (std::size_t n = 0; n < loud.size(); ++n)
            loud[n] = (n / 7) % 2 ? 32767 : -32768;
        graph.SetSources({ loud });
        auto* filter = graph.Add<TzmDXTransIIR>("Filter", { "In0" });
        graph.Output("Filter", 0);
        // Every mode value from 0 through iirBypass, cast from int.
        for (int m = 0; m <= static_cast<int>(TDXIIRMode::iirBypass); ++m) {
            filter->SetzmDXIIRMode(static_cast<TDXIIRMode>(m));
            // A Q of 0 lies below the setter's minimum and is clamped to it, while 1000 gives the
            // narrowest resonance tried.
            for (double q : { 0.0, 0.05, 1.0, 1000.0 }) {
                filter->SetzmDXQ(q);
                // There are 21 frequencies in steps of kRate / 16 = 2756.25 Hz, from 0 (clamped)
                // through Nyquist (step 8) and the rate itself (step 16) up to 55125 Hz. The step
                // is exactly representable, so the sum does not drift.
                for (double hz = 0.0; hz <= 1.25 * kRate; hz += kRate / 16) {
                    filter->SetzmDXFrequency(hz);
                    // Each render applies the pending design at the start of a block and then
                    // drives the full-scale square wave through it.
                    graph.Render(1024);
                    ASSERT_TRUE(Stable(filter->Filter()))
                        << "mode " << m << " Q " << q << " at " << hz << " Hz";
                }
            }
        }
    }

    TEST(TzmDXTransIIR, settersHoldTheMinimaIgnoreNoNumberAndAnnounceTheNewValue)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* node = new TzmDXTransIIR(&form);
        node->zmDXMessagerLink().SetMessager(hub);
        node->SetzmDXMessageFrequency("M_Freq");
        node->SetzmDXMessageQ("M_Q");
        auto* probe = new MessageProbe(&form, "Probe", hub);
        std::vector<std::pair<std::string, double>> heard;
        // Records the name and double value of every message the probe hears, in order.
        probe->onReceive = [&](TDXMsg& msg) { heard.emplace_back(msg.Name.Str(), msg.DblValue); };

        // Both values are clamped to their minima, and each sends one message. The NaN calls that
        // follow change nothing and send nothing, so exactly two entries are heard.
        node->SetzmDXFrequency(-5.0);
        node->SetzmDXQ(0.0);
        node->SetzmDXFrequency(std::numeric_limits<double>::quiet_NaN());
        node->SetzmDXQ(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(node->zmDXFrequency(), 0.0001);
        EXPECT_EQ(node->zmDXQ(), 0.0000001);
        const std::vector<std::pair<std::string, double>> expected
            = { { "M_Freq", 0.0001 }, { "M_Q", 0.0000001 } };
        EXPECT_EQ(heard, expected);
        // Even at both minima the design passes the stability check.
        EXPECT_TRUE(Stable(node->Filter()));
    }

    TEST(TzmDXTransIIR, messagesSetFrequencyAndQuality)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* node = new TzmDXTransIIR(&form);
        node->zmDXMessagerLink().SetMessager(hub);
        node->SetzmDXMessageFrequency("M_Freq");
        node->SetzmDXMessageQ("M_Q");
        auto* probe = new MessageProbe(&form, "Probe", hub);
        // These go through the hub to the node, which listens under the names it was given above.
        probe->zmDXMessagerLink().SendDouble("M_Freq", 2500.0);
        probe->zmDXMessagerLink().SendDouble("M_Q", 4.0);
        EXPECT_EQ(node->zmDXFrequency(), 2500.0);
        EXPECT_EQ(node->zmDXQ(), 4.0);
        TDXBiquad expected;
        // The mode is still the default low-pass.
        Design(TDXIIRMode::iirLowpass, expected, kRate, 4.0, 2500.0);
        EXPECT_EQ(node->Filter().c0, expected.c0);
        EXPECT_EQ(node->Filter().c1, expected.c1);
    }

    TEST(TzmDXTransIIR, aChangeWhileRunningIsDesignedAtTheStartOfTheNextBlock)
    {
        // Blocks of 64 frames, so each Render(64) is exactly one block.
        OfflineGraph graph(44100, 64, 1);
        graph.SetSources({ Sine(500.0, kRate, 64, 1000.0) });
        auto* filter = graph.Add<TzmDXTransIIR>("Filter", { "In0" });
        graph.Output("Filter", 0);
        graph.Render(64);
        const TDXBiquad before = filter->Filter();
        // The setter only marks the change as pending, and the coefficients stay as they were
        // until the next block begins.
        filter->SetzmDXFrequency(5000.0);
        EXPECT_EQ(filter->Filter().c0, before.c0) << "not while the device may be filtering";
        EXPECT_NE(filter->Pending(), 0);
        graph.Render(64);
        TDXBiquad expected;
        Design(TDXIIRMode::iirLowpass, expected, kRate, 1.0, 5000.0);
        EXPECT_EQ(filter->Filter().c0, expected.c0);
        // The redesign keeps the running states rather than clearing them.
        EXPECT_NE(filter->Filter().s1, 0.0f) << "the states carry on";
    }

    TEST(TzmDXTransIIR, theDesignFollowsTheSampleRate)
    {
        Component form(nullptr);
        TzmDXTransIIR node(&form);
        node.SetzmDXFrequency(1000.0);
        // A new sample rate redesigns at once with the current frequency and quality.
        node.SetzmDXSampleRate(22050);
        TDXBiquad expected;
        Design(TDXIIRMode::iirLowpass, expected, 22050.0, 1.0, 1000.0);
        EXPECT_EQ(node.Filter().c0, expected.c0);
        EXPECT_EQ(node.Filter().c1, expected.c1);
    }

    // The node's data: frequency, quality (float64 each) and the mode byte after the base's.
    struct SheetBlock {
        // The saved bytes that come before the node's own 17.
        std::vector<std::uint8_t> base;
        // Rebuilds a whole block: the base bytes, then hz and q as 8 raw bytes each in host order,
        // then the mode byte, 17 bytes in all.
        std::vector<std::uint8_t> Of(double hz, double q, std::uint8_t mode) const
        {
            std::vector<std::uint8_t> bytes = base;
            const auto append = [&](const void* p, std::size_t n) {
                const auto* b = static_cast<const std::uint8_t*>(p);
                bytes.insert(bytes.end(), b, b + n);
            };
            append(&hz, 8);
            append(&q, 8);
            append(&mode, 1);
            return bytes;
        }
    };

    // Saves the node, cuts the last 17 bytes to keep the base, and checks that rebuilding with the
    // node's frequency, quality and mode byte 0 gives back exactly the saved bytes. This holds for
    // nodes left in the default low-pass mode.
    SheetBlock BlockOf(TzmDXTransIIR& node)
    {
        MemoryStream s;
        node.SaveToStream(s);
        SheetBlock block { s.Bytes() };
        block.base.resize(block.base.size() - 17);
        EXPECT_EQ(s.Bytes(), block.Of(node.zmDXFrequency(), node.zmDXQ(), 0)) << "little-endian";
        return block;
    }

    TEST(TzmDXTransIIR, sheetDataRoundTripsAndALoadedFrequencyTakesEffectWithTheSameMode)
    {
        Component form(nullptr);
        auto* saved = new TzmDXTransIIR(&form);
        saved->SetName("Filter");
        const SheetBlock block = BlockOf(*saved);

        auto* loaded = new TzmDXTransIIR(&form);
        // Frequency 3000, Q 2.5 and mode byte 0, the same low-pass mode the node already has.
        MemoryStream s(block.Of(3000.0, 2.5, 0));
        loaded->LoadFromStream(s, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXFrequency(), 3000.0);
        EXPECT_EQ(loaded->zmDXQ(), 2.5);
        TDXBiquad expected;
        Design(TDXIIRMode::iirLowpass, expected, kRate, 2.5, 3000.0);
        EXPECT_EQ(loaded->Filter().c0, expected.c0) << "same mode, new frequency: redesigned";
        EXPECT_EQ(loaded->Filter().c1, expected.c1);
    }

    TEST(TzmDXTransIIR, storedValuesBeyondTheSettersRangeAreKeptButStillGiveAStableFilter)
    {
        Component form(nullptr);
        auto* node = new TzmDXTransIIR(&form);
        const SheetBlock block = BlockOf(*node);
        // Mode byte 2 loads as iirBandpass. The loaded -100 and 0 bypass the setters' clamping and
        // are kept as stored.
        MemoryStream s(block.Of(-100.0, 0.0, 2));
        node->LoadFromStream(s, node->StreamVersion());
        EXPECT_EQ(node->zmDXFrequency(), -100.0) << "taken as stored";
        EXPECT_EQ(node->zmDXQ(), 0.0);
        EXPECT_EQ(node->zmDXIIRMode(), TDXIIRMode::iirBandpass);
        EXPECT_TRUE(Stable(node->Filter()));

        // Mode byte 200 lies beyond every mode the loop above iterates.
        MemoryStream unknownMode(block.Of(1000.0, 1.0, 200));
        node->LoadFromStream(unknownMode, node->StreamVersion());
        EXPECT_EQ(node->zmDXIIRMode(), TDXIIRMode::iirBypass) << "an unknown mode acts as bypass";
    }

    TEST(TzmDXTransIIR, aShortOrBrokenBlockIsAnErrorAndChangesNothing)
    {
        Component form(nullptr);
        auto* node = new TzmDXTransIIR(&form);
        node->SetzmDXFrequency(1234.0);
        const SheetBlock block = BlockOf(*node);
        // The block loses its last byte, leaving 16 of the 17.
        std::vector<std::uint8_t> shortBlock = block.Of(99.0, 9.0, 1);
        shortBlock.pop_back();
        MemoryStream truncated(shortBlock);
        EXPECT_THROW(node->LoadFromStream(truncated, node->StreamVersion()), StreamError);
        // A complete block whose frequency is NaN.
        MemoryStream notANumber(block.Of(std::numeric_limits<double>::quiet_NaN(), 9.0, 1));
        EXPECT_THROW(node->LoadFromStream(notANumber, node->StreamVersion()), StreamError);
        // After both failed loads the node keeps the 1234 set before, and the default quality and
        // mode.
        EXPECT_EQ(node->zmDXFrequency(), 1234.0);
        EXPECT_EQ(node->zmDXQ(), 1.0);
        EXPECT_EQ(node->zmDXIIRMode(), TDXIIRMode::iirLowpass);
    }

} // namespace iir_test
} // namespace nd::test
