// The volume node: dB to gain on each range's scale, the fixed-point gain rule bit for bit, the
// input modes that skip work, click-free glides, groups and its sheet data.
#include "nodes/TzmDXTransVol.h"

#include "OfflineGraph.h"
#include "engine/LevelFunctions.h"
#include "engine/MessageProbe.h"
#include "engine/Numbers.h"
#include "engine/Stream.h"
#include "engine/TestNodes.h"
#include "engine/TzmDXMessager.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace nd::test {
namespace trans_vol_test {

    // Bounds of the 32-bit sample range: the volume a huge dB value saturates to, and the extreme
    // inputs that show how the fixed-point product wraps.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

    // A fresh node has volume 0 on the 60 dB range, where 0 dB is the level 1023. It is in group 0
    // and has its default message names.
    TEST(TzmDXTransVol, startsSilentOnTheSixtyDecibelScale)
    {
        Component form(nullptr);
        TzmDXTransVol vol(&form);
        EXPECT_EQ(vol.zmDXVolume(), 0);
        EXPECT_EQ(vol.zmDXdbRange(), TDXdbRange::dBr60dB);
        EXPECT_EQ(vol.zmDXdb0Level(), 1023);
        EXPECT_EQ(vol.zmDXGroup(), 0);
        EXPECT_EQ(vol.GroupReference(), -192.0);
        // Volume 0 is read as level 1, so the reading is 20·log10(1/1023), about -60.2 dB, rather
        // than minus infinity.
        EXPECT_NEAR(vol.zmDXVolumedB(), 20 * std::log10(1.0 / 1023), 1e-9)
            << "a volume of 0 reads as the level of 1";
        EXPECT_EQ(vol.zmDXMessageVolumedB(), "M_VolumedB");
        EXPECT_EQ(vol.zmDXMessageGroupVolumedB(), "M_GroupVolumedB");
        EXPECT_EQ(vol.zmDXMessageGroup(), "M_Group");
        EXPECT_EQ(vol.zmDXMessageGroupReset(), "M_GroupReset");
        EXPECT_EQ(vol.zmDXMessageChangeReset(), "M_Reset");
    }

    // One row of the dB table: the range, the level set in dB, and the volume expected after
    // rounding.
    struct DbCase {
        TDXdbRange range;
        double dB;
        std::int32_t volume;
    };

    class VolumeInDb : public ::testing::TestWithParam<DbCase> { };

    TEST_P(VolumeInDb, becomesTheRoundedGainOnTheRangesScaleOrSilenceAtTheFloor)
    {
        const DbCase c = GetParam();
        Component form(nullptr);
        TzmDXTransVol vol(&form);
        vol.SetzmDXdbRange(c.range);
        // A nonzero volume is set first, so rows that expect 0 prove the dB setter overwrote it
        // rather than leaving it alone.
        vol.SetzmDXVolume(77);
        vol.SetzmDXVolumedB(c.dB);
        EXPECT_EQ(vol.zmDXVolume(), c.volume);
    }

    // Worked rows on the 60 dB range: -6 dB gives 1023 × 10^(-6/20) ≈ 512.7, rounded to 513, and
    // +6 dB gives ≈ 2041.2, rounded to 2041. At the floor the volume is 0 even where rounding
    // would give 1 (-60 dB would give 1.023), while -59.9 dB gives ≈ 1.035 and so 1. Far above the
    // scale the volume saturates at the int32 maximum.
    INSTANTIATE_TEST_SUITE_P(Ranges, VolumeInDb,
        ::testing::Values(DbCase { TDXdbRange::dBr60dB, -6.0, 513 },
            DbCase { TDXdbRange::dBr60dB, 0.0, 1023 }, DbCase { TDXdbRange::dBr60dB, 6.0, 2041 },
            DbCase { TDXdbRange::dBr60dB, -60.0, 0 }, DbCase { TDXdbRange::dBr60dB, -59.9, 1 },
            DbCase { TDXdbRange::dBr60dB, -192.0, 0 }, DbCase { TDXdbRange::dBr48dB, -48.0, 0 },
            DbCase { TDXdbRange::dBr48dB, -6.0, 128 }, DbCase { TDXdbRange::dBr72dB, -6.0, 2052 },
            DbCase { TDXdbRange::dBr90dB, -6.0, 16422 }, DbCase { TDXdbRange::dBr90dB, -92.0, 0 },
            DbCase { TDXdbRange::dBr90dB, -91.9, 1 }, DbCase { TDXdbRange::dBr60dB, 400.0, kMax }));

    // Input the setters cannot use is dropped: a negative volume and a NaN level each leave the
    // earlier 600 in place.
    TEST(TzmDXTransVol, negativeVolumesAndNoNumberAreIgnored)
    {
        Component form(nullptr);
        TzmDXTransVol vol(&form);
        vol.SetzmDXVolume(600);
        vol.SetzmDXVolume(-1);
        vol.SetzmDXVolumedB(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(vol.zmDXVolume(), 600);
    }

    // -6 dB on every range, applied by the fixed-point rule: the 64-bit product's low 32 bits
    // shifted arithmetically right by the range's fractional bits.
    struct GainCase {
        TDXdbRange range;
        std::vector<std::int32_t> out; // for the inputs below
    };

    class SixDecibelsDown : public ::testing::TestWithParam<GainCase> { };

    TEST_P(SixDecibelsDown, isAppliedBitExactThroughTheRenderedGraph)
    {
        // Small values, the 16-bit extremes, the 32-bit extremes and a large value; the larger
        // ones wrap in the low 32 bits on some ranges.
        const std::vector<std::int32_t> in = { 1000, -1000, 32767, -32768, kMax, kMin, 12345678 };
        const GainCase c = GetParam();
        OfflineGraph graph(44100, 16, 1);
        graph.SetSources({ in });
        auto* vol = graph.Add<TzmDXTransVol>("Vol", { "In0" });
        vol->SetzmDXdbRange(c.range);
        vol->SetzmDXVolumedB(-6.0);
        graph.Output("Vol", 0);
        const auto out = graph.Render(static_cast<std::int64_t>(in.size()));
        EXPECT_EQ(out[0], c.out);
    }

    // Worked 60 dB row, gain 513 with 10 fractional bits: 1000 × 513 = 513000, which shifts right
    // to 500.97 floored to 500, while -513000 floors to -501. The int32 maximum times 513 keeps
    // 2147483135 in its low word, giving 2097151, and the minimum keeps -2^31, giving -2097152. On
    // the 48 dB range the maximum times 128 leaves -128, so the output is -1.
    INSTANTIATE_TEST_SUITE_P(Ranges, SixDecibelsDown,
        ::testing::Values(
            GainCase { TDXdbRange::dBr48dB, { 500, -500, 16383, -16384, -1, 0, 6172839 } },
            GainCase {
                TDXdbRange::dBr60dB, { 500, -501, 16415, -16416, 2097151, -2097152, 1990591 } },
            GainCase { TDXdbRange::dBr72dB, { 500, -501, 16415, -16416, -1, 0, -106561 } },
            GainCase { TDXdbRange::dBr90dB, { 501, -502, 16421, -16422, -1, 0, 26771 } }));

    // Shared graph for the input-mode tests: a counting source feeds the node, and the node's
    // output goes to the device. Each test starts at the default volume of 0.
    struct ModeGraph : ::testing::Test {
        OfflineGraph graph { 44100, 16, 1 };
        CounterSource* source = graph.Add<CounterSource>("Source");
        TzmDXTransVol* vol = graph.Add<TzmDXTransVol>("Vol", { "Source" });
        ModeGraph() { graph.Output("Vol", 0); }
    };

    // The source's call counter shows it was never processed while the node reported silence.
    TEST_F(ModeGraph, atVolumeZeroTheNodeIsSilentAndItsInputIsNotComputed)
    {
        const auto out = graph.Render(64);
        EXPECT_TRUE(IsSilent(out[0]));
        EXPECT_EQ(source->processCalls, 0);
        EXPECT_EQ(vol->InputMode(), imSilence);
    }

    TEST_F(ModeGraph, atTheFloorInDecibelsTheNodeIsSilentToo)
    {
        // -60 dB is the floor on the default range, so this lands on volume 0 and the same silence
        // mode.
        vol->SetzmDXVolumedB(-60.0);
        const auto out = graph.Render(64);
        EXPECT_TRUE(IsSilent(out[0]));
        EXPECT_EQ(source->processCalls, 0);
    }

    TEST_F(ModeGraph, atUnityTheInputBlockPassesUntouched)
    {
        vol->SetzmDXVolume(1023);
        graph.Render(16); // the first block still scales: the applied gain arrives at unity in it
        const auto out = graph.Render(16);
        EXPECT_EQ(vol->InputMode(), imBypass);
        auto* deviceOut = dynamic_cast<TzmDXOut*>(graph.form.FindComponent("Out0"));
        ASSERT_NE(deviceOut, nullptr);
        EXPECT_EQ(deviceOut->DeliveredBlock(), source->Buffer()) << "the source's own block";
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[0][i], 2000 + i);
    }

    TEST_F(ModeGraph, betweenSilenceAndUnityTheNodeScales)
    {
        // 512 is below unity, so the node multiplies: (1000 + i) × 512 >> 10, for example 1000
        // becomes 500.
        vol->SetzmDXVolume(512);
        const auto out = graph.Render(16);
        EXPECT_EQ(vol->InputMode(), imProcess);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[0][i], (1000 + i) * 512 >> 10);
    }

    // A level moved during playback glides: no step in the output is much larger than the
    // signal's own, where jumping to the new level steps by nearly the full amplitude.
    TEST(TzmDXTransVol, aLevelChangeDuringPlaybackGlidesWithoutAClick)
    {
        constexpr double kAmplitude = 16000.0;
        constexpr std::int64_t kFrames = 25600; // 256 periods of 441 Hz: the input loops seamlessly
        // Sine only sizes the buffer; each sample is replaced by a cosine of the same frequency.
        // Since 25600 is a multiple of the 100-frame period, the frame after each render boundary
        // sits at the full amplitude, where a jump to silence is largest.
        std::vector<std::int32_t> cosine = Sine(441.0, 44100.0, kFrames, kAmplitude);
        for (std::int64_t n = 0; n < kFrames; ++n)
            cosine[n] = static_cast<std::int32_t>(std::nearbyint(
                kAmplitude * std::cos(2.0 * std::numbers::pi * 441.0 * n / 44100.0)));
        // The input's own largest step between neighbours, about 16000 × 2π / 100 ≈ 1005. The
        // glide may add at most 6 % of the amplitude, 960, to it.
        const std::int64_t signalStep = LargestJump(cosine);

        // Each pass builds a fresh graph: first with a 0.1 s glide, then with none, which shows
        // the measure does catch a click.
        for (double morphSeconds : { 0.1, 0.0 }) {
            OfflineGraph graph(44100, 256, 1);
            graph.SetSources({ cosine });
            auto* vol = graph.Add<TzmDXTransVol>("Vol", { "In0" });
            vol->SetzmDXMorphTime(morphSeconds);
            vol->SetzmDXVolume(1023);
            graph.Output("Vol", 0);
            std::vector<std::int32_t> heard = graph.Render(kFrames)[0];
            // Dropping to 0 between renders puts the change on a block boundary at a cosine peak.
            // The two renders are joined so the step across that boundary is measured too.
            vol->SetzmDXVolume(0);
            const auto faded = graph.Render(kFrames)[0];
            heard.insert(heard.end(), faded.begin(), faded.end());
            const std::int64_t step = LargestJump(heard);
            if (morphSeconds > 0) {
                EXPECT_LT(step, signalStep + kAmplitude * 0.06) << "gliding";
                // The last 256 frames of the faded half must be all zero.
                EXPECT_TRUE(IsSilent(std::vector<std::int32_t>(faded.end() - 256, faded.end())))
                    << "the glide arrives";
                EXPECT_EQ(vol->InputMode(), imSilence);
            } else {
                // With no glide the output falls from about 16000 × cos(2π/100) ≈ 15968 to 0 in
                // one frame, well over 0.9 × 16000 = 14400.
                EXPECT_GT(step, kAmplitude * 0.9) << "jumping";
            }
        }
    }

    // After 2048 frames of a 1 s glide from 0 toward 1023, the applied gain sits strictly between
    // the two. The stop command rounds it into the volume.
    TEST(TzmDXTransVol, morphStopTakesTheGlidingGainAsTheVolume)
    {
        OfflineGraph graph(44100, 256, 1);
        graph.SetSources({ std::vector<std::int32_t>(256, 1000) });
        auto* vol = graph.Add<TzmDXTransVol>("Vol", { "In0" });
        vol->SetzmDXMorphTime(1.0);
        vol->SetzmDXVolume(1023);
        graph.Output("Vol", 0);
        graph.Render(2048);
        const double glided = vol->GlidedVolume();
        ASSERT_GT(glided, 0.0);
        ASSERT_LT(glided, 1023.0);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = kMorphCommandStop;
        vol->MessageReceive(nullptr, stop);
        EXPECT_EQ(vol->zmDXVolume(), RoundToInt(glided));
    }

    // Two output volumes in one group and one in another, on one hub, each with its own level
    // message as in the sound graph.
    struct GroupHub : ::testing::Test {
        Component form { nullptr };
        // Members are built in declaration order after hub, which Member links each of them to;
        // moving hub below them would link them to an unset pointer.
        TzmDXMessager* hub = new TzmDXMessager(&form);
        TzmDXTransVol* a = Member("A", -10.0, 1);
        TzmDXTransVol* b = Member("B", -20.0, 1);
        TzmDXTransVol* other = Member("C", -30.0, 2);

        // The level is set while the member is still in group 0, before it joins its group.
        // Suffixed message names let a single member be addressed.
        TzmDXTransVol* Member(const std::string& suffix, double dB, int group)
        {
            auto* vol = new TzmDXTransVol(&form);
            vol->SetName("Vol" + suffix);
            vol->zmDXMessagerLink().SetMessager(hub);
            vol->SetzmDXMessageVolumedB("M_VolumedB" + suffix);
            vol->SetzmDXMessageGroup("M_Group" + suffix);
            vol->SetzmDXVolumedB(dB);
            vol->SetzmDXGroup(group);
            return vol;
        }
    };

    // a moves from about -10 to -4 dB, 6 dB up, and b follows from about -20 to -14. The 0.05
    // tolerance allows for volumes being whole numbers.
    TEST_F(GroupHub, movingOneMemberMovesTheOthersByTheSameDecibelsFromTheirOwnReference)
    {
        const double aBefore = a->zmDXVolumedB();
        const double bBefore = b->zmDXVolumedB();
        const double otherBefore = other->zmDXVolumedB();
        a->SetzmDXVolumedB(-4.0);
        const double moved = a->zmDXVolumedB() - aBefore;
        EXPECT_NEAR(moved, 6.0, 0.05);
        EXPECT_NEAR(b->zmDXVolumedB(), bBefore + moved, 0.05);
        EXPECT_EQ(other->zmDXVolumedB(), otherBefore) << "another group";
        EXPECT_NEAR(a->zmDXVolumedB(), -4.0, 0.05) << "the change is not echoed back";
    }

    TEST_F(GroupHub, aGroupResetTakesThePresentLevelsAsReference)
    {
        a->SetzmDXVolumedB(-4.0);
        // The reset is sent from a separate probe, so it arrives as a hub message rather than a
        // direct call.
        auto* probe = new MessageProbe(&form, "Probe", hub);
        probe->zmDXMessagerLink().SendInt("M_GroupReset", 1);
        EXPECT_EQ(a->GroupReference(), a->zmDXVolumedB());
        EXPECT_EQ(b->GroupReference(), b->zmDXVolumedB());
        // The group-2 member was not moved, so its reference still reads about the -30 dB it was
        // given.
        EXPECT_NEAR(other->GroupReference(), -30.0, 0.1);
    }

    TEST_F(GroupHub, aGroupMessageSetsTheGroupAndALevelMessageTheLevel)
    {
        auto* probe = new MessageProbe(&form, "Probe", hub);
        // M_GroupC is C's own group message, so only that member changes group. Then its own level
        // message sets its volume from -12 dB on the 1023 scale.
        probe->zmDXMessagerLink().SendInt("M_GroupC", 1);
        EXPECT_EQ(other->zmDXGroup(), 1);
        TDXMsg level = MakeMsg("M_VolumedBC");
        level.dBValue = -12.0;
        probe->zmDXMessagerLink().SendMsg(level);
        EXPECT_EQ(other->zmDXVolume(), DbToLevel(1023, -12.0));
    }

    TEST_F(GroupHub, aSheetSetsEachMembersLevelWithoutMovingTheGroup)
    {
        MemoryStream s;
        a->SaveToStream(s);
        std::vector<std::uint8_t> bytes = s.Bytes();
        const std::int32_t newVolume = 900;
        // The volume is taken to be the 4 bytes starting 8 bytes from the end of the saved data.
        // Overwriting them in native byte order makes the reload carry 900.
        std::memcpy(bytes.data() + bytes.size() - 8, &newVolume, 4);
        const double bBefore = b->zmDXVolumedB();
        MemoryStream in(bytes);
        // Reloading sets a's level without passing a change to b in the same group, and a keeps
        // group 1.
        a->LoadFromStream(in, a->StreamVersion());
        EXPECT_EQ(a->zmDXVolume(), 900);
        EXPECT_EQ(a->zmDXGroup(), 1);
        EXPECT_EQ(b->zmDXVolumedB(), bBefore);
    }

    // While the form loads, a dB level written before the range is applied again at Loaded on the
    // range set later: -6 dB on the 90 dB range gives 16422, as in the dB table.
    TEST(TzmDXTransVol, theLevelWrittenBeforeTheRangeIsTakenAgainWhenTheFormHasLoaded)
    {
        Component form(nullptr);
        auto* byDb = new TzmDXTransVol(&form);
        auto* byVolume = new TzmDXTransVol(&form);
        form.BeginLoading();
        byDb->SetzmDXVolumedB(-6.0);
        byDb->SetzmDXdbRange(TDXdbRange::dBr90dB);
        byVolume->SetzmDXVolume(700);
        form.Loaded();
        EXPECT_EQ(byDb->zmDXVolume(), 16422);
        EXPECT_EQ(byVolume->zmDXVolume(), 700) << "no level in dB was written: the volume stays";
    }

    // ChangeReset sends the node's change-reset message through its hub, and the probe records
    // each name it receives.
    TEST(TzmDXTransVol, resettingTheChangeMarksAnnouncesIt)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* vol = new TzmDXTransVol(&form);
        vol->zmDXMessagerLink().SetMessager(hub);
        vol->SetzmDXMessageChangeReset("M_ResetF1");
        auto* probe = new MessageProbe(&form, "Probe", hub);
        vol->ChangeReset();
        EXPECT_EQ(probe->received, std::vector<std::string> { "M_ResetF1" });
    }

} // namespace trans_vol_test
} // namespace nd::test
