// The clip, add, multiply and switch nodes, rendered through the offline device.
#include "nodes/TzmDXTransAdd.h"
#include "nodes/TzmDXTransClip.h"
#include "nodes/TzmDXTransMult.h"
#include "nodes/TzmDXTransSwitch.h"

#include "OfflineGraph.h"
#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/StreamPrimitives.h"
#include "engine/TestNodes.h"
#include "engine/TzmDXMessager.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace nd::test {
namespace {

    // The int32 extremes serve as test samples, to show clipping instead of wrapping in the clip
    // node and wrapping in the add node.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

    // Renders the sources through one node of class T fed by all of them.
    template <class T>
    std::vector<std::int32_t> RenderThrough(const std::vector<std::vector<std::int32_t>>& sources,
        const std::function<void(T&)>& set = {})
    {
        // Mono output in 16-frame blocks, so a short source vector fills one block or part of one.
        OfflineGraph graph(44100, 16, 1);
        graph.SetSources(sources);
        std::vector<std::string> names;
        // Sources are named In0, In1, … in the order SetSources creates them, so the node's input
        // order matches the order of the sources.
        for (std::size_t c = 0; c < sources.size(); ++c)
            names.push_back("In" + std::to_string(c));
        T* node = graph.Add<T>("Node", names);
        // An empty std::function means "keep the defaults"; calling it would throw
        // std::bad_function_call, hence the check.
        if (set)
            set(*node);
        graph.Output("Node", 0);
        // Renders exactly as many frames as the first source holds and returns output channel 0; a
        // shorter source is padded with silence by SetSources.
        return graph.Render(static_cast<std::int64_t>(sources[0].size()))[0];
    }

    TEST(TzmDXTransClip, limitsAtTheTopAndBottomAndPassesWhatLiesBetween)
    {
        // Values just inside, on and just outside each limit, plus both int32 extremes, show that
        // the limits are inclusive and that the extremes are clamped, not wrapped.
        const std::vector<std::int32_t> in = { 0, 999, 1000, 1001, -999, -1000, -1001, kMax, kMin };
        const auto out = RenderThrough<TzmDXTransClip>({ in }, [](TzmDXTransClip& clip) {
            clip.SetzmDXClipTop(1000);
            clip.SetzmDXClipBottom(-1000);
        });
        EXPECT_EQ(out,
            (std::vector<std::int32_t> { 0, 999, 1000, 1000, -999, -1000, -1000, 1000, -1000 }));
    }

    TEST(TzmDXTransClip, byDefaultLimitsToTheSixteenBitRange)
    {
        // No setter is passed, so the defaults apply: ±40000 are cut to 32767 and −32768, and the
        // exact limits pass unchanged.
        const auto out = RenderThrough<TzmDXTransClip>({ { 40000, -40000, 32767, -32768 } });
        EXPECT_EQ(out, (std::vector<std::int32_t> { 32767, -32768, 32767, -32768 }));
    }

    TEST(TzmDXTransClip, thirtyDecibelsAboveFullScaleIsTheCloudsLimit)
    {
        Component form(nullptr);
        TzmDXTransClip clip(&form);
        // The decibel reference level is 32767, full scale for 16-bit samples.
        EXPECT_EQ(clip.zmDXdb0Level(), 32767);
        clip.SetzmDXClipTopdB(30.0);
        clip.SetzmDXClipBottomdB(30.0);
        // 30 dB above the reference: 32767 × 10^(30/20) ≈ 32767 × 31.6228 ≈ 1036183.5, stored as
        // 1036184.
        EXPECT_EQ(clip.zmDXClipTop(), 1036184);
        // The bottom is given in decibels as a magnitude, so +30 dB yields the negative limit.
        EXPECT_EQ(clip.zmDXClipBottom(), -1036184);
        EXPECT_NEAR(clip.zmDXClipTopdB(), 30.0, 1e-5);
        EXPECT_NEAR(clip.zmDXClipBottomdB(), 30.0, 1e-5) << "by magnitude";
        clip.SetzmDXClipTopdB(400.0);
        // 400 dB lies far beyond int32, so the top is clamped to kMax instead of overflowing.
        EXPECT_EQ(clip.zmDXClipTop(), kMax) << "kept in range";
    }

    TEST(TzmDXTransClip, theMostNegativeBottomReadsAsAFiniteLevel)
    {
        Component form(nullptr);
        TzmDXTransClip clip(&form);
        // |kMin| = 2147483648 is one more than kMax, so negating it in 32 bits would overflow; the
        // expected level uses the double 2147483648 / 32767 ≈ 65538, about 96.3 dB.
        clip.SetzmDXClipBottom(kMin);
        EXPECT_NEAR(clip.zmDXClipBottomdB(), 20 * std::log10(2147483648.0 / 32767.0), 1e-9);
    }

    TEST(TzmDXTransAdd, sumsEveryInputSampleBySampleWrappingIn32Bits)
    {
        // Third sample: kMax + 1 + 0 wraps to kMin in two's complement; the others are plain sums.
        const auto out = RenderThrough<TzmDXTransAdd>(
            { { 1, 100, kMax, -5 }, { 2, 200, 1, -5 }, { 3, 300, 0, -5 } });
        EXPECT_EQ(out, (std::vector<std::int32_t> { 6, 600, kMin, -15 }));
    }

    TEST(TzmDXTransMult, multipliesOnTheSixteenBitScaleTruncatingTowardZero)
    {
        // Products are taken pair by pair and divided by 32768: 32767·32767/32768 → 32766,
        // −32768·32767/32768 → −32767, and −3·5/32768 ≈ −0.0005 truncates to 0, not −1.
        const auto out = RenderThrough<TzmDXTransMult>({ { 32767, -32768, -3, 32767, 0 },
            { 32767, 32767, 5, 16384, 12345 }, { 32768, 32768, 32768, 16384, 1 } });
        // The third input is unity (32768), except in the fourth sample: 16383 * 16384 / 32768.
        EXPECT_EQ(out, (std::vector<std::int32_t> { 32766, -32767, 0, 8191, 0 }));
    }

    TEST(MixNodes, aSingleInputIsCopied)
    {
        const std::vector<std::int32_t> in = { 5, -7, kMax, kMin };
        // With a single input, neither node applies its sum or its 16-bit scaling: every value
        // comes out as it went in, the extremes included.
        EXPECT_EQ(RenderThrough<TzmDXTransAdd>({ in }), in);
        EXPECT_EQ(RenderThrough<TzmDXTransMult>({ in }), in);
    }

    // A switch over two sources that count how often they are computed.
    struct SwitchGraph : ::testing::Test {
        // Members initialise in declaration order, so both sources exist before the switch lists
        // them as inputs 0 and 1.
        OfflineGraph graph { 44100, 16, 1 };
        CounterSource* live = graph.Add<CounterSource>("Live");
        CounterSource* recorded = graph.Add<CounterSource>("Recorded");
        TzmDXTransSwitch* sw = graph.Add<TzmDXTransSwitch>("Switch", { "Live", "Recorded" });
        SwitchGraph() { graph.Output("Switch", 0); }
        // OfflineGraph::Output names its output node "Out0" for channel 0; dynamic_cast gives null
        // if that name held some other kind of component.
        TzmDXOut* DeviceOut() { return dynamic_cast<TzmDXOut*>(graph.form.FindComponent("Out0")); }
    };

    TEST_F(SwitchGraph, passesTheChosenInputsBlockAndComputesOnlyThatInput)
    {
        // The default channel 0 selects Live, and the device output receives Live's own buffer
        // pointer: the block is passed through without a copy.
        graph.Render(16);
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), live->Buffer());
        sw->SetzmDXChannel(1);
        graph.Render(32);
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), recorded->Buffer());
        // The counters show that only the selected input was computed in each render, never both.
        EXPECT_EQ(live->processCalls, 1);
        EXPECT_EQ(recorded->processCalls, 1);
        // The thru channel reports which input is actually being passed on.
        EXPECT_EQ(sw->zmDXThruChannel(), 1);
    }

    TEST_F(SwitchGraph, aChannelWithoutAnInputDeliversNothing)
    {
        // Only channels 0 and 1 have inputs, so channel 3 selects nothing.
        sw->SetzmDXChannel(3);
        const auto out = graph.Render(16);
        EXPECT_EQ(DeviceOut()->DeliveredBlock(), nullptr);
        EXPECT_TRUE(IsSilent(out[0]));
        EXPECT_EQ(live->processCalls + recorded->processCalls, 0);
    }

    TEST_F(SwitchGraph, mutedItIsSilentAndComputesNoInput)
    {
        // Muting skips the inputs altogether instead of computing them and throwing the result
        // away.
        sw->SetzmDXMute(true);
        const auto out = graph.Render(32);
        EXPECT_TRUE(IsSilent(out[0]));
        EXPECT_EQ(live->processCalls + recorded->processCalls, 0);
    }

    TEST(TzmDXTransSwitch, oneMessageSwitchesEveryOutputAtOnce)
    {
        Component form(nullptr);
        // All three switches share one hub, so a single message name reaches every one of them.
        auto* hub = new TzmDXMessager(&form);
        std::vector<TzmDXTransSwitch*> switches;
        for (const char* name : { "SwitchL", "SwitchR", "Switch2" }) {
            auto* sw = new TzmDXTransSwitch(&form);
            sw->SetName(name);
            sw->zmDXMessagerLink().SetMessager(hub);
            sw->SetzmDXMessageChannel("M_ValueSwitch");
            sw->SetzmDXMessageMute("M_MuteSwitch");
            switches.push_back(sw);
        }
        auto* probe = new MessageProbe(&form, "Probe", hub);
        // The int message drives the channel and the bool message drives mute, on every linked
        // switch.
        probe->zmDXMessagerLink().SendInt("M_ValueSwitch", 1);
        probe->zmDXMessagerLink().SendBool("M_MuteSwitch", true);
        for (auto* sw : switches) {
            EXPECT_EQ(sw->zmDXChannel(), 1) << sw->Name();
            EXPECT_TRUE(sw->zmDXMute()) << sw->Name();
        }
        probe->zmDXMessagerLink().SendInt("M_ValueSwitch", -4);
        // The received channel passes through the same range limit as the setter, so −4 becomes 0.
        EXPECT_EQ(switches[0]->zmDXChannel(), 0) << "held inside 0 .. 1024";
    }

    TEST(TzmDXTransSwitch, sheetDataIsTheMuteByteThenTheChannel)
    {
        Component form(nullptr);
        auto* sw = new TzmDXTransSwitch(&form);
        sw->SetzmDXMute(true);
        sw->SetzmDXChannel(2);
        MemoryStream s;
        sw->SaveToStream(s);
        std::vector<std::uint8_t> bytes = s.Bytes();
        // The sheet data ends in five bytes: the mute byte, then the channel as four bytes, low
        // byte first (2 → 2, 0, 0, 0).
        const std::vector<std::uint8_t> tail(bytes.end() - 5, bytes.end());
        EXPECT_EQ(tail, (std::vector<std::uint8_t> { 1, 2, 0, 0, 0 }));

        // The bytes are patched in place, mute cleared and the channel replaced in host byte
        // order, to show that loading goes through the setter.
        bytes[bytes.size() - 5] = 0;
        const std::int32_t far = 5000;
        std::memcpy(bytes.data() + bytes.size() - 4, &far, 4);
        MemoryStream in(bytes);
        sw->LoadFromStream(in, sw->StreamVersion());
        EXPECT_FALSE(sw->zmDXMute());
        EXPECT_EQ(sw->zmDXChannel(), 1024) << "through the setter, held inside its range";
    }

} // namespace
} // namespace nd::test
