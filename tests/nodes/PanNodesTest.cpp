// The pan law, the pan-out node spreading one input over its output and channels, and the pan-in
// node crossfading between its inputs, rendered through the offline device.
#include "nodes/PanLaw.h"
#include "nodes/TzmDXTransPanIn.h"
#include "nodes/TzmDXTransPanOut.h"

#include "OfflineGraph.h"
#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/TestNodes.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXTransChannel.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace nd::test {
namespace {

    // One case: the number of targets, the pan position, and the gain each target must get.
    struct LawCase {
        int targets;
        double pan;
        std::vector<std::int32_t> gains;
    };

    class PanLaw : public ::testing::TestWithParam<LawCase> { };

    TEST_P(PanLaw, sharesUnityLinearlyBetweenTheTwoTargetsAroundThePan)
    {
        const LawCase c = GetParam();
        // The gains start at −7, so any slot the law fails to write, zeros included, shows up as a
        // mismatch.
        std::vector<std::int32_t> gains(static_cast<std::size_t>(c.targets), -7);
        // 1023 is shared linearly between the two targets nearest pan × (targets − 1): with 3
        // targets, 0.75 gives 1.5, so 511.5 each, rounded to 512. With one target the gain is 1023
        // × (1 − pan), so 0.4 gives 613.8, rounded to 614.
        ComputePanGains(c.pan, 1023, gains);
        EXPECT_EQ(gains, c.gains);
    }

    // 0.25 between two targets: Round(767.25) and Round(255.75); ties go to even (511.5 -> 512).
    INSTANTIATE_TEST_SUITE_P(Positions, PanLaw,
        ::testing::Values(LawCase { 2, 0.25, { 767, 256 } }, LawCase { 3, 0.5, { 0, 1023, 0 } },
            LawCase { 3, 0.0, { 1023, 0, 0 } }, LawCase { 3, 1.0, { 0, 0, 1023 } },
            LawCase { 3, 0.75, { 0, 512, 512 } }, LawCase { 1, 0.0, { 1023 } },
            LawCase { 1, 0.4, { 614 } }, LawCase { 5, 0.125, { 512, 512, 0, 0, 0 } }));

    // A file player's send as in the sound graph: the node's own output goes to the cloud,
    // channel 1 to the dry bus, channel 2 to the effect bus.
    struct Sends {
        // Three output channels in 64-frame blocks, one per target: the pan node's own output and
        // its two channels.
        OfflineGraph graph { 44100, 64, 3 };
        TzmDXTransPanOut* pan = nullptr;
        TzmDXTransChannel* dry = nullptr;
        TzmDXTransChannel* effect = nullptr;

        // The default source is one block of the constant 1000, so every output sample in a block
        // is the same.
        explicit Sends(std::vector<std::int32_t> source = std::vector<std::int32_t>(64, 1000))
        {
            graph.SetSources({ source });
            // The pan node must exist before Channel is called, since each channel links to it and
            // takes its name as input.
            pan = graph.Add<TzmDXTransPanOut>("PanFile1", { "In0" });
            dry = Channel("PanFile1ChannelDry", 1);
            effect = Channel("PanFile1ChannelEffekt", 2);
            graph.Output("PanFile1", 0);
            graph.Output("PanFile1ChannelDry", 1);
            graph.Output("PanFile1ChannelEffekt", 2);
        }
        TzmDXTransChannel* Channel(const std::string& name, int number)
        {
            auto* channel = graph.Add<TzmDXTransChannel>(name);
            // The channel number selects which of the pan node's targets this node carries; target
            // 0 is the pan node's own output.
            channel->SetzmDXChannel(static_cast<TDXChannel>(number));
            channel->SetzmDXTransMultiChannel(pan);
            channel->SetzmDXInputList({ pan->Name() });
            return channel;
        }
        // The first sample each target delivered.
        std::vector<std::int32_t> Heard(std::int64_t frames = 64)
        {
            const auto out = graph.Render(frames);
            // Only the first sample of each output is kept, which is enough because the source is
            // constant.
            return { out[0][0], out[1][0], out[2][0] };
        }
    };

    TEST(TzmDXTransPanOut, startsOnItsOwnOutputAtUnityOnTheSixtyDecibelScale)
    {
        Sends g;
        EXPECT_EQ(g.pan->zmDXPan(), 0.0);
        EXPECT_EQ(g.pan->zmDXdb0Level(), 1023);
        EXPECT_EQ(g.pan->PanCount(), 3);
        // Unity here is 1023/1024: 1000 × 1023 = 1023000, and 1023000 >> 10 = 999.
        EXPECT_EQ(g.Heard(), (std::vector<std::int32_t> { 1000 * 1023 >> 10, 0, 0 }));
    }

    TEST(TzmDXTransPanOut, eachTargetGetsTheInputTimesItsGainShiftedByTenBits)
    {
        Sends g;
        struct Row {
            double pan;
            std::vector<std::int32_t> heard;
        };
        // 0.5 puts target 1 at full gain, 999; 0.25 gives 512 to each of targets 0 and 1, so
        // 512000 >> 10 = 500; 0.625 is position 1.25, so 767 and 256.
        const Row rows[] = { { 0.5, { 0, 999, 0 } }, { 1.0, { 0, 0, 999 } },
            { 0.25, { 1000 * 512 >> 10, 1000 * 512 >> 10, 0 } },
            { 0.625, { 0, 1000 * 767 >> 10, 1000 * 256 >> 10 } } };
        for (const Row& row : rows) {
            g.pan->SetzmDXPan(row.pan);
            EXPECT_EQ(g.Heard(), row.heard) << row.pan;
        }
    }

    TEST(TzmDXTransPanOut, aPanMessageMovesItAndTheSettingStaysInsideZeroToOne)
    {
        Sends g;
        auto* hub = new TzmDXMessager(&g.graph.form);
        g.pan->zmDXMessagerLink().SetMessager(hub);
        g.pan->SetzmDXMessagePan("M_PanF1");
        auto* probe = new MessageProbe(&g.graph.form, "Probe", hub);
        // The message sets the pan within 0 .. 1: 7.0 reads back as 1.0 and −1.0 as 0.0.
        probe->zmDXMessagerLink().SendDouble("M_PanF1", 0.5);
        EXPECT_EQ(g.pan->zmDXPan(), 0.5);
        probe->zmDXMessagerLink().SendDouble("M_PanF1", 7.0);
        EXPECT_EQ(g.pan->zmDXPan(), 1.0);
        probe->zmDXMessagerLink().SendDouble("M_PanF1", -1.0);
        EXPECT_EQ(g.pan->zmDXPan(), 0.0);
        // NaN is set while the pan already holds 0.0, and the pan must still read 0.0 afterwards,
        // never NaN.
        g.pan->SetzmDXPan(std::nan(""));
        EXPECT_EQ(g.pan->zmDXPan(), 0.0);
    }

    TEST(TzmDXTransPanOut, theMostNegativeSampleIsSpreadWithoutOverflow)
    {
        Sends g(std::vector<std::int32_t>(64, std::numeric_limits<std::int32_t>::min()));
        g.pan->SetzmDXPan(0.25);
        // The expected value is the product's low 32 bits, reached through uint32 so the wrap is
        // well defined, followed by an arithmetic shift by 10.
        const std::int32_t expected
            = static_cast<std::int32_t>(static_cast<std::uint32_t>(-2147483648LL * 512)) >> 10;
        EXPECT_EQ(g.Heard(), (std::vector<std::int32_t> { expected, expected, 0 }));
    }

    // Enabling a channel while the device runs must not touch what the audio thread reads: the
    // graph is frozen then, and the gain list has room for every target from the start.
    TEST(TzmDXTransPanOut, enablingAChannelWhileRunningChangesNothingUntilTheDeviceStops)
    {
        Sends g;
        // A fourth target is added while disabled, so the pan node still counts three.
        auto* late = g.Channel("Late", 3);
        late->SetzmDXEnabled(false);
        EXPECT_EQ(g.pan->PanCount(), 3);
        g.pan->SetzmDXPan(1.0);
        // Rendering starts the device, and it keeps running between calls.
        g.graph.Render(64);
        late->SetzmDXEnabled(true);
        EXPECT_FALSE(late->zmDXEnabled()) << "refused while running";
        EXPECT_EQ(g.pan->PanCount(), 3);
        // The pan of 1.0 still falls on target 2 of three, so that is where the 999 lands.
        EXPECT_EQ(g.Heard(), (std::vector<std::int32_t> { 0, 0, 999 }));

        // With the device stopped, enabling takes effect and the gains cover four targets; pan 1.0
        // now puts all of 1023 on the new last target.
        g.graph.device->SetzmDXDSPOn(false);
        late->SetzmDXEnabled(true);
        EXPECT_EQ(g.pan->PanCount(), 4);
        EXPECT_EQ(std::vector<std::int32_t>(g.pan->PanGains().begin(), g.pan->PanGains().end()),
            (std::vector<std::int32_t> { 0, 0, 0, 1023 }));
    }

    TEST(TzmDXTransPanOut, aPanMoveGlidesWithoutAClick)
    {
        // A 441 Hz cosine at 44100 Hz has a 100-sample period, so 25600 frames hold exactly 256
        // periods, which is also 400 blocks of 64.
        std::vector<std::int32_t> tone(25600);
        for (std::size_t n = 0; n < tone.size(); ++n)
            tone[n] = static_cast<std::int32_t>(
                std::nearbyint(16000.0 * std::cos(2.0 * std::numbers::pi * 441.0 * n / 44100.0)));
        Sends g(tone);
        g.pan->SetzmDXMorphTime(0.2);
        auto before = g.graph.Render(25600);
        g.pan->SetzmDXPan(1.0);
        const auto after = g.graph.Render(25600);
        // The tone's own largest sample step is the baseline; the glide may add no more than 6% of
        // the 16000 amplitude, which is 960.
        const std::int64_t signalStep = LargestJump(tone);
        for (int target = 0; target < 3; ++target) {
            std::vector<std::int32_t> heard = before[target];
            heard.insert(heard.end(), after[target].begin(), after[target].end());
            EXPECT_LT(LargestJump(heard), signalStep + 16000 * 0.06) << "target " << target;
        }
        EXPECT_EQ(g.pan->GlidedPan(), 1.0) << "arrived";
        // Once the glide has reached pan 1.0, target 0's gain is 0, so its last block is fully
        // silent.
        EXPECT_TRUE(IsSilent(std::vector<std::int32_t>(after[0].end() - 64, after[0].end())));
    }

    TEST(TzmDXTransPanOut, morphStopKeepsThePanWhereTheGlideIs)
    {
        Sends g;
        g.pan->SetzmDXMorphTime(1.0);
        g.graph.Render(64);
        g.pan->SetzmDXPan(1.0);
        // 4096 frames are under a tenth of the 1-second glide, so the glided pan lies strictly
        // between 0 and 1.
        g.graph.Render(4096);
        const double glided = g.pan->GlidedPan();
        ASSERT_GT(glided, 0.0);
        ASSERT_LT(glided, 1.0);
        g.pan->MorphStop();
        // Stopping the glide turns the glided position into the setting itself.
        EXPECT_EQ(g.pan->zmDXPan(), glided);
    }

    TEST(TzmDXTransPanOut, sheetDataIsThePanAsADouble)
    {
        Component form(nullptr);
        auto* pan = new TzmDXTransPanOut(&form);
        pan->SetzmDXPan(0.3);
        MemoryStream s;
        pan->SaveToStream(s);
        std::vector<std::uint8_t> bytes = s.Bytes();
        const double stored = 2.5;
        // The pan is the last eight bytes of the block; 2.5 is written in host byte order.
        std::memcpy(bytes.data() + bytes.size() - 8, &stored, 8);
        MemoryStream in(bytes);
        pan->LoadFromStream(in, pan->StreamVersion());
        // The loaded value passes through the setter's range limit, so 2.5 becomes 1.0.
        EXPECT_EQ(pan->zmDXPan(), 1.0) << "through the setter";
    }

    // The delay's source chooser: pitch shifter, reverb and effect bus as three inputs that count
    // how often they are computed.
    struct ChooserGraph : ::testing::Test {
        OfflineGraph graph { 44100, 16, 1 };
        CounterSource* pitch = graph.Add<CounterSource>("Pitch");
        CounterSource* reverb = graph.Add<CounterSource>("Reverb");
        CounterSource* bus = graph.Add<CounterSource>("Bus");
        TzmDXTransPanIn* chooser
            = graph.Add<TzmDXTransPanIn>("PanDelay", { "Pitch", "Reverb", "Bus" });
        ChooserGraph() { graph.Output("PanDelay", 0); }
        TzmDXOut* DeviceOut() { return dynamic_cast<TzmDXOut*>(graph.form.FindComponent("Out0")); }
    };

    TEST_F(ChooserGraph, onAnInputsPositionItPassesThatInputsBlockAndComputesNoOther)
    {
        EXPECT_EQ(chooser->PanCount(), 3);
        chooser->SetzmDXPan(0.5);
        chooser->Loaded(); // as set in the form data: the glide starts there
        graph.Render(16);
        // 0.5 over three inputs is exactly position 1, the reverb, whose own buffer is passed on.
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), reverb->Buffer());
        EXPECT_EQ(pitch->processCalls, 0);
        EXPECT_EQ(bus->processCalls, 0);
    }

    TEST_F(ChooserGraph, betweenTwoInputsItCrossfadesThemAndComputesOnlyThose)
    {
        chooser->SetzmDXPan(0.75);
        chooser->Loaded();
        const auto out = graph.Render(16);
        // Reverb and bus both write 1000 + i; each gets Round(511.5) = 512.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[0][i], 2 * ((1000 + i) * 512 >> 10)) << i;
        // Inputs with zero weight are not computed at all.
        EXPECT_EQ(pitch->processCalls, 0);
        EXPECT_EQ(reverb->processCalls, 1);
        EXPECT_EQ(bus->processCalls, 1);
        // A crossfade needs new samples, so the output is the chooser's own buffer, not an input's
        // buffer.
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), chooser->Buffer());
    }

    TEST_F(ChooserGraph, aGlideAcrossInputsMovesFromOneToTheNext)
    {
        // Without Loaded() the glide starts at the first input; 44100 frames far exceed the 0.01 s
        // glide time.
        chooser->SetzmDXMorphTime(0.01);
        chooser->SetzmDXPan(1.0);
        graph.Render(16);
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), pitch->Buffer()) << "starts on the first input";
        graph.Render(44100);
        EXPECT_EQ(chooser->GlidedPan(), 1.0);
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), bus->Buffer()) << "ends on the last input";
    }

    TEST(TzmDXTransPanIn, withOneInputItComputesNothing)
    {
        OfflineGraph graph(44100, 16, 1);
        auto* only = graph.Add<CounterSource>("Only");
        auto* chooser = graph.Add<TzmDXTransPanIn>("PanPitch", { "Only" });
        graph.Output("PanPitch", 0);
        EXPECT_FALSE(chooser->AcceptsChannels());
        // The chooser reports room for 1024 inputs, even though only one is wired here.
        EXPECT_EQ(chooser->MaxInputs(), 1024);
        const auto out = graph.Render(16);
        // With a single input, nothing is computed and the output stays silent.
        EXPECT_EQ(only->processCalls, 0);
        EXPECT_TRUE(IsSilent(out[0]));
    }

} // namespace
} // namespace nd::test
