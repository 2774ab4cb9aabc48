/*
 * Drives small node graphs through FakeClockDevice, whose Cycle runs one block and records what
 * each output channel received. The tests cover pull-once evaluation, channel routing, the played
 * peak, format handed upstream, measured load with skipped blocks and the overload flag, message
 * queries, start and stop, capture inputs, and unbinding on destruction. The DeviceGraph fixture
 * creates every node on one Component form. MakeOut binds an output to its input node by name, to
 * a channel and to the fixture's device. The file ends with a ClipTo16Bit table and a probe
 * showing that denormals flush to zero only inside a cycle.
 */
#include "FakeClockDevice.h"
#include "MessageProbe.h"
#include "TestNodes.h"

#include "engine/SampleConversion.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXNullCustom.h"
#include "engine/TzmDXOut.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace nd::test {
namespace {

    struct DeviceGraph : ::testing::Test {
        Component form { nullptr };
        FakeClockDevice* device = new FakeClockDevice(&form);

        // The input is named by the string the upstream node was given through SetName.
        TzmDXOut* MakeOut(const std::string& name, const std::string& input, TDXChannel channel)
        {
            auto* out = new TzmDXOut(&form);
            out->SetName(name);
            out->SetzmDXInputList({ input });
            out->SetzmDXChannel(channel);
            out->SetzmDXDSP(device);
            return out;
        }
    };

    TEST_F(DeviceGraph, nodePulledBySinkAndOutputComputesOnceAndReachesTheChannel)
    {
        auto* source = MakeNode<CounterSource>(form, "Source");
        auto* null = new TzmDXNull(&form);
        null->SetName("Null");
        null->SetzmDXInputList({ "Source" });
        null->SetzmDXDSP(device);
        MakeOut("OutL", "Source", 0);

        // Source feeds both the null sink and OutL, yet it processes once, so a node computes once
        // per cycle however many consumers pull it.
        ASSERT_TRUE(device->Cycle(2));
        EXPECT_EQ(source->processCalls, 1);
        ASSERT_EQ(device->blocks[0].size(), 32u);
        EXPECT_EQ(device->blocks[0][5], 1005);
        EXPECT_TRUE(device->blocks[1].empty()) << "nothing is bound to channel 1";

        device->Cycle(2);
        EXPECT_EQ(source->processCalls, 2) << "the next cycle flips the parity";
    }

    TEST_F(DeviceGraph, outputsAreDeliveredOnTheirOwnChannels)
    {
        auto* a = MakeNode<SumNode>(form, "A");
        a->mode = imGenerate;
        a->offset = 7;
        auto* b = MakeNode<SumNode>(form, "B");
        b->mode = imGenerate;
        b->offset = -3;
        // OutR is created before OutL, so delivery follows each output's bound channel, not
        // creation order.
        MakeOut("OutR", "B", 1);
        MakeOut("OutL", "A", 0);

        device->Cycle(3);
        EXPECT_EQ(device->blocks[0].at(0), 7);
        EXPECT_EQ(device->blocks[1].at(0), -3);
        EXPECT_TRUE(device->blocks[2].empty());
    }

    TEST_F(DeviceGraph, playedPeakCountsOnlyTheChannelsTheDeviceHas)
    {
        const std::pair<const char*, std::int32_t> sources[]
            = { { "A", -700 }, { "B", 300 }, { "C", 9000 } };
        // The outputs get channels 0, 1 and 2. The device cycles with two channels, so C's 9000 is
        // never played, and the peak is A's magnitude of 700, which beats B's 300.
        for (TDXChannel channel = 0; const auto& [name, offset] : sources) {
            auto* node = MakeNode<SumNode>(form, name);
            node->mode = imGenerate;
            node->offset = offset;
            MakeOut(std::string("Out") + name, name, channel++);
        }
        EXPECT_EQ(device->PlayedPeak(), 0) << "nothing played yet";

        device->Cycle(2);
        EXPECT_EQ(device->PlayedPeak(), 700) << "the third output has no channel on this device";
    }

    TEST_F(DeviceGraph, theMostNegativeSamplePlaysAsFullMagnitude)
    {
        auto* node = MakeNode<SumNode>(form, "A");
        node->mode = imGenerate;
        // The most negative int32 has no positive counterpart, so its magnitude is expected to
        // saturate at int32 max.
        node->offset = std::numeric_limits<std::int32_t>::min();
        MakeOut("OutL", "A", 0);
        device->Cycle(1);
        EXPECT_EQ(device->PlayedPeak(), std::numeric_limits<std::int32_t>::max());
    }

    // The format and running state are set before anything is bound, so binding OutL is what
    // carries them back through Middle to Source.
    TEST_F(DeviceGraph, bindingAnOutputHandsTheDeviceFormatToEverythingUpstream)
    {
        device->size = 64;
        device->rate = 96000;
        device->running = true;
        auto* source = MakeNode<CounterSource>(form, "Source");
        auto* middle = MakeNode<SumNode>(form, "Middle");
        middle->SetzmDXInputList({ "Source" });
        MakeOut("OutL", "Middle", 0);

        for (TzmDXTrans* node : std::initializer_list<TzmDXTrans*> { source, middle }) {
            EXPECT_EQ(node->zmDXSampleCountDSP(), 64) << node->Name();
            EXPECT_EQ(node->zmDXSampleRate(), 96000) << node->Name();
            EXPECT_TRUE(node->Running()) << node->Name();
        }
    }

    // The first cycle has no load yet, the second measures about 99 per cent, and the third is
    // skipped. A skipped cycle returns false, runs no node, delivers nothing and sets overload.
    // Broadcasting M_Timer2 through the hub then clears the flag.
    TEST_F(DeviceGraph, loadAboveTheGuardSkipsTheBlockAndSetsOverloadUntilTimer2)
    {
        auto* source = MakeNode<CounterSource>(form, "Source");
        MakeOut("OutL", "Source", 0);
        auto* hub = new TzmDXMessager(&form);
        device->zmDXMessagerLink().SetMessager(hub);

        device->busyStep = 990; // 99 % of every period is spent computing
        device->idleStep = 10;
        EXPECT_TRUE(device->Cycle(1));
        EXPECT_EQ(device->zmDXCPU(), 0) << "no load before two cycles have ended";
        EXPECT_TRUE(device->Cycle(1));
        EXPECT_GT(device->zmDXCPU(), 95);
        const int callsBefore = source->processCalls;

        EXPECT_FALSE(device->Cycle(1));
        EXPECT_EQ(source->processCalls, callsBefore) << "no node runs in a skipped block";
        EXPECT_TRUE(device->blocks[0].empty());
        EXPECT_TRUE(device->zmDXOverload());

        TDXMsg timer2 = MakeMsg("M_Timer2");
        hub->Broadcast(nullptr, "ALL", timer2);
        EXPECT_FALSE(device->zmDXOverload());
    }

    TEST_F(DeviceGraph, aDeviceThatDoesNotReportSkipsLeavesOverloadAlone)
    {
        device->busyStep = 990;
        device->idleStep = 10;
        // With overloadOnSkip false the third cycle is still skipped, but the overload flag stays
        // clear.
        device->Cycle(1, false);
        device->Cycle(1, false);
        EXPECT_FALSE(device->Cycle(1, false));
        EXPECT_FALSE(device->zmDXOverload());
    }

    TEST_F(DeviceGraph, loadIsTheShareOfThePeriodSpentComputing)
    {
        device->busyStep = 250;
        device->idleStep = 750;
        // With busy 250 and idle 750 per period, zmDXCPU after 200 cycles reads 250 of 1000, that
        // is 25.
        for (int i = 0; i < 200; ++i)
            device->Cycle(1);
        // The weights 0.9 and 0.09999 cancel in the ratio.
        EXPECT_EQ(device->zmDXCPU(), 25);
    }

    TEST_F(DeviceGraph, writingOverloadClearsItWhateverTheValue)
    {
        device->SetOverload();
        // Writing true still clears the flag, so any write acts as a reset.
        device->SetzmDXOverload(true);
        EXPECT_FALSE(device->zmDXOverload());
    }

    TEST_F(DeviceGraph, queriesAreAnsweredFromTheDevice)
    {
        device->SetOverload();
        device->running = true;
        TDXMsg overload = MakeMsg("M_GET_DSPOverLoad");
        device->MessageReceive(nullptr, overload);
        EXPECT_TRUE(overload.Answered);
        EXPECT_TRUE(overload.BoolValue);

        TDXMsg cpu = MakeMsg("M_GET_DSPCpu");
        // Presetting -1 shows that the answer of 0 was written by the device.
        cpu.IntValue = -1;
        device->MessageReceive(nullptr, cpu);
        EXPECT_TRUE(cpu.Answered);
        EXPECT_EQ(cpu.IntValue, 0);

        TDXMsg on = MakeMsg("M_DSPOn");
        device->MessageReceive(nullptr, on);
        EXPECT_TRUE(on.Answered);
        EXPECT_TRUE(on.BoolValue);
    }

    TEST_F(DeviceGraph, startingSendsTheRunningStateAndFreezesTheGraph)
    {
        auto* hub = new TzmDXMessager(&form);
        device->zmDXMessagerLink().SetMessager(hub);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        bool lastRunning = false;
        probe->onReceive = [&lastRunning](TDXMsg& msg) { lastRunning = msg.BoolValue; };
        auto* source = MakeNode<CounterSource>(form, "Source");
        MakeOut("OutL", "Source", 0);

        // The probe on the hub records M_DSPOn as the last message, and its BoolValue follows the
        // running state, as does the source node's Running.
        device->SetzmDXDSPOn(true);
        EXPECT_TRUE(source->Running());
        ASSERT_FALSE(probe->received.empty());
        EXPECT_EQ(probe->received.back(), "M_DSPOn");
        EXPECT_TRUE(lastRunning);

        device->SetzmDXDSPOn(false);
        EXPECT_FALSE(source->Running());
        EXPECT_FALSE(lastRunning);
    }

    TEST_F(DeviceGraph, captureNodeDeliversItsChannelOrNothing)
    {
        auto* in0 = new TzmDXIn(&form);
        in0->SetName("In0");
        in0->SetzmDXDSP(device);
        auto* in1 = new TzmDXIn(&form);
        in1->SetName("In1");
        in1->SetzmDXChannel(1);
        in1->SetzmDXDSP(device);
        auto* mix = MakeNode<SumNode>(form, "Mix");
        mix->SetzmDXInputList({ "In0", "In1" });
        MakeOut("OutL", "Mix", 0);

        // In1 is on channel 1 while captureChannels is 1, so ReadInput reports nothing for it.
        // Raising it to 2 lets In1 add channel + 1, which is 2, to In0's 1.
        device->Cycle(1);
        EXPECT_EQ(device->blocks[0].at(0), 1) << "channel 1 has no data, so only In0 adds";
        device->captureChannels = 2;
        device->Cycle(1);
        EXPECT_EQ(device->blocks[0].at(0), 1 + 2);
    }

    TEST_F(DeviceGraph, destroyingABoundOutputOrTheDeviceUnbindsCleanly)
    {
        MakeNode<CounterSource>(form, "Source");
        TzmDXOut* out = MakeOut("OutL", "Source", 0);
        delete out;
        device->Cycle(1);
        EXPECT_TRUE(device->blocks[0].empty());

        TzmDXOut* again = MakeOut("OutL2", "Source", 0);
        // Deleting the device leaves the still-bound output with a null zmDXDSP.
        delete device;
        EXPECT_EQ(again->zmDXDSP(), nullptr);
    }

    TEST(SampleConversion, sixteenBitOutputClipsAsTheSoundCardsDo)
    {
        struct Case {
            std::int32_t in;
            std::int16_t out;
        };
        // Values past the 16-bit range saturate to 32767 or -32768, while in-range values,
        // including both extremes, pass through unchanged.
        for (Case c : { Case { 40000, 32767 }, Case { -40000, -32768 }, Case { -32767, -32767 },
                 Case { 32767, 32767 }, Case { -32768, -32768 }, Case { 0, 0 },
                 Case { 1234, 1234 } })
            EXPECT_EQ(ClipTo16Bit(c.in), c.out) << c.in;
    }

} // namespace
} // namespace nd::test

namespace nd::test {
namespace {

    // Multiplies a tiny value so the result is denormal unless the cycle flushes it.
    class DenormalProbe : public TzmDXTrans {
    public:
        using TzmDXTrans::TzmDXTrans;
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            // The volatile operands keep the multiply at run time, under the thread's float mode
            // during Process. The product 1e-30 * 1e-10 = 1e-40 lies below the smallest normal
            // float, about 1.18e-38, so it is nonzero unless flushed.
            volatile float tiny = 1.0e-30f;
            volatile float scale = 1.0e-10f;
            sawZero = (tiny * scale) == 0.0f;
            for (int i = 0; i < count; ++i)
                Buffer()[i] = 0;
        }
        bool sawZero = false;
    };

    TEST_F(DeviceGraph, aCycleFlushesDenormalsToZero)
    {
        auto* probe = MakeNode<DenormalProbe>(form, "Probe");
        MakeOut("OutL", "Probe", 0);
        device->Cycle(1);
        EXPECT_TRUE(probe->sawZero);
        volatile float tiny = 1.0e-30f;
        volatile float scale = 1.0e-10f;
        EXPECT_NE(tiny * scale, 0.0f) << "outside a cycle the thread keeps its own setting";
    }

} // namespace
} // namespace nd::test
