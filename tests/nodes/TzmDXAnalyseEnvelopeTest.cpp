// The envelope follower node in a rendered graph: its control signal, plain and inverted, its
// time settings and messages, and its sheet block.
#include "nodes/TzmDXAnalyseEnvelope.h"
#include "OfflineGraph.h"
#include "engine/LevelFunctions.h"
#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"

#include <gtest/gtest.h>

#include <climits>

namespace nd::test {
namespace analyse_envelope_test {

    // At 22050 Hz, 0.2 s is 4410 samples and 0.4 s is 8820.
    constexpr int kRate = 22050;

    struct EnvelopeGraph : testing::Test {
        OfflineGraph g { kRate, 64 };
        TzmDXAnalyseEnvelope* envelope = nullptr;

        void SetUp() override
        {
            g.SetSources({ {}, {} });
            // The envelope node reads both sources, and its output 0 is what Render returns.
            envelope = g.Add<TzmDXAnalyseEnvelope>("Envelope", { "In0", "In1" });
            g.Output("Envelope", 0);
        }
    };

    TEST_F(EnvelopeGraph, aSteadyInputGivesTheScaledEnvelopeOfItsLargerSide)
    {
        // The two sides are 400 and -1000, so the envelope follows the magnitude 1000 of the
        // second side.
        g.SetSources(
            { std::vector<std::int32_t>(256, 400), std::vector<std::int32_t>(256, -1000) });
        const auto out = g.Render(256)[0];
        EXPECT_EQ(out[0], 0) << "the envelope starts at 1.0: 1 * 32767 / 32768 is 0";
        EXPECT_LT(out[113], 999);
        EXPECT_EQ(out[114], 999) << "1000 at the 115th sample, scaled by 32767 / 32768";
        EXPECT_EQ(out[129], 999);
        EXPECT_EQ(out[130], 940) << "one decay step after the hold: 941 scaled";
        EXPECT_EQ(out[131], 999);
    }

    // In invert mode a loud input gives a small output and silence gives a large one, set by the
    // offset level.
    TEST_F(EnvelopeGraph, theInvertedOutputIsTheZeroDbLevelOverTheEnvelope)
    {
        envelope->SetzmDXInvert(true);
        g.SetSources({ std::vector<std::int32_t>(256, 1000), {} });
        const auto loud = g.Render(256)[0];
        EXPECT_EQ(loud[114], 31);
        // Silence over 4096 samples lets the envelope die away, so the output settles at the value
        // the message gives.
        envelope->SetzmDXOffsetLevel(65536);
        g.SetSources({ std::vector<std::int32_t>(4096, 0), {} });
        const auto silent = g.Render(4096)[0];
        EXPECT_EQ(silent.back(), 65534) << "(32767 * 65536) div 32768 once the envelope is gone";
    }

    TEST_F(EnvelopeGraph, theInvertedModeComputesInSixtyFourBits)
    {
        envelope->SetzmDXInvert(true);
        envelope->SetzmDXOffsetLevel(INT32_MAX);
        g.SetSources({ std::vector<std::int32_t>(64, 0), {} });
        const auto out = g.Render(64)[0];
        // 32767 * 2147483647 overflows 32 bits; in 64 bits it is 2147418111 after the division.
        EXPECT_EQ(out[63], 2147418111);
    }

    // The expected value is 2147483647 scaled by 32767 / 32768, so INT32_MIN is treated as the
    // magnitude 2147483647, which fits in 32 bits.
    TEST_F(EnvelopeGraph, theMostNegativeSampleDoesNotOverflow)
    {
        g.SetSources({ std::vector<std::int32_t>(1024, INT32_MIN), {} });
        const auto out = g.Render(1024)[0];
        EXPECT_EQ(out.back(), static_cast<std::int32_t>(2147483647LL * 32767 / 32768));
    }

    // Under the default names a single M_Time message sets attack, hold and decay together: 0.2 s
    // at 22050 Hz is 4410 samples.
    TEST(TzmDXAnalyseEnvelope, oneTimeMessageWithTheDefaultNamesSetsAllThreeTimes)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        auto* e = new TzmDXAnalyseEnvelope(&form);
        e->SetzmDXSampleRate(kRate);
        e->zmDXMessagerLink().SetMessager(hub);
        TDXMsg time = MakeMsg("M_Time");
        time.DblValue = 0.2;
        probe->zmDXMessagerLink().SendMsg(time);
        EXPECT_EQ(e->zmDXAttackSampleCount(), 4410);
        EXPECT_EQ(e->zmDXHoldSampleCount(), 4410);
        EXPECT_EQ(e->zmDXDecaySampleCount(), 4410);

        // Once each time has its own name, M_TimeEnvHold at 0.4 s sets only the hold to 8820 and
        // the attack stays at 4410.
        e->SetzmDXMessageAttackTime("M_TimeEnvAttack");
        e->SetzmDXMessageHoldTime("M_TimeEnvHold");
        e->SetzmDXMessageDecayTime("M_TimeEnvDecay");
        TDXMsg hold = MakeMsg("M_TimeEnvHold");
        hold.DblValue = 0.4;
        probe->zmDXMessagerLink().SendMsg(hold);
        EXPECT_EQ(e->zmDXAttackSampleCount(), 4410);
        EXPECT_EQ(e->zmDXHoldSampleCount(), 8820);
    }

    // Setting a count announces it in seconds under its message name: 22353 / 22050 is about
    // 1.0137 s.
    TEST(TzmDXAnalyseEnvelope, aCountIsAnnouncedInSecondsAndNeverBelowSixteen)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        auto* e = new TzmDXAnalyseEnvelope(&form);
        e->SetzmDXSampleRate(kRate);
        e->zmDXMessagerLink().SetMessager(hub);
        e->SetzmDXMessageDecayTime("M_TimeEnvDecay");
        double announced = -1.0;
        probe->onReceive = [&](TDXMsg& m) {
            if (m.Name == "M_TimeEnvDecay")
                announced = m.DblValue;
        };
        e->SetzmDXDecaySampleCount(22353);
        EXPECT_DOUBLE_EQ(announced, 22353.0 / kRate);
        EXPECT_NEAR(e->zmDXDecayTime(), 1.014, 0.001);

        const struct {
            std::int32_t count;
            std::int32_t stored;
        } cases[] = { { 0, 16 }, { -5, 16 }, { 15, 16 }, { 16, 16 }, { 17, 17 } };
        for (const auto& c : cases) {
            e->SetzmDXAttackSampleCount(c.count);
            EXPECT_EQ(e->zmDXAttackSampleCount(), c.stored) << c.count;
        }
        // A time of zero also ends up at the 16-sample floor.
        e->SetzmDXAttackTime(0.0);
        EXPECT_EQ(e->zmDXAttackSampleCount(), 16);
    }

    // The default offset is 32767, and its dB value is taken against 32767 even when the 0 dB
    // level is 1023; M_VolumedB at 0 dB sets it back to 32767.
    TEST(TzmDXAnalyseEnvelope, theOffsetInDbIsRelativeToTheSixteenBitScale)
    {
        Component form(nullptr);
        auto* e = new TzmDXAnalyseEnvelope(&form);
        EXPECT_EQ(e->zmDXOffsetLevel(), 32767);
        e->SetzmDXdb0Level(1023);
        e->SetzmDXOffsetLeveldB(-6.0);
        EXPECT_EQ(e->zmDXOffsetLevel(), DbToLevel(32767, -6.0));
        EXPECT_DOUBLE_EQ(e->zmDXOffsetLeveldB(), LevelToDb(DbToLevel(32767, -6.0), 32767));
        TDXMsg msg = MakeMsg("M_VolumedB");
        msg.dBValue = 0.0;
        e->MessageReceive(nullptr, msg);
        EXPECT_EQ(e->zmDXOffsetLevel(), 32767);
    }

    // The last 16 bytes of the block are four int32 values in the order attack, hold, decay,
    // offset, written the same way WriteInt writes them.
    TEST(TzmDXAnalyseEnvelope, itsSheetBlockHoldsAttackHoldDecayAndOffsetInThatOrder)
    {
        Component form(nullptr);
        auto* saved = new TzmDXAnalyseEnvelope(&form);
        saved->SetzmDXAttackSampleCount(4410);
        saved->SetzmDXHoldSampleCount(8820);
        saved->SetzmDXDecaySampleCount(22353);
        saved->SetzmDXOffsetLevel(20000);
        MemoryStream s;
        saved->SaveToStream(s);
        const std::vector<std::uint8_t> tail(s.Bytes().end() - 16, s.Bytes().end());
        MemoryStream expected;
        for (std::int32_t v : { 4410, 8820, 22353, 20000 })
            WriteInt(expected, v);
        EXPECT_EQ(tail, expected.Bytes());

        auto* loaded = new TzmDXAnalyseEnvelope(&form);
        MemoryStream in(s.Bytes());
        // The load uses the node's own stream version, so every field the save wrote is read.
        loaded->LoadFromStream(in, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXAttackSampleCount(), 4410);
        EXPECT_EQ(loaded->zmDXHoldSampleCount(), 8820);
        EXPECT_EQ(loaded->zmDXDecaySampleCount(), 22353);
        EXPECT_EQ(loaded->zmDXOffsetLevel(), 20000);
    }

} // namespace analyse_envelope_test
} // namespace nd::test
