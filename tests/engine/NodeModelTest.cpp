// The pull protocol, the input modes, resolving inputs by name and the spreading of settings.
#include "TestNodes.h"

#include "engine/TzmDXTransSniff.h"

#include <gtest/gtest.h>

#include <memory>

namespace nd::test {
namespace {

    struct Graph {
        // Holds the form on which the nodes of a test are placed.
        Component form { nullptr };
    };

    TEST(NodePull, NodePulledByTwoConsumersComputesOnceAndBothGetTheSamePointer)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src");
        auto* a = MakeNode<SumNode>(g.form, "A");
        auto* b = MakeNode<SumNode>(g.form, "B");
        a->SetzmDXInputList({ "Src" });
        b->SetzmDXInputList({ "Src" });

        // Pulls with the same parity count as one cycle: the source computes once and both
        // consumers read the same buffer pointer. With one input, each sum equals the source, 1003
        // at index 3.
        a->GetOutput(16, true);
        b->GetOutput(16, true);
        EXPECT_EQ(source->processCalls, 1);
        EXPECT_EQ(a->firstInput, source->Buffer());
        EXPECT_EQ(b->firstInput, source->Buffer());
        EXPECT_EQ(b->Buffer()[3], 1003);

        // The next cycle flips the parity and computes again.
        a->GetOutput(16, false);
        b->GetOutput(16, false);
        // The second computed block reads 2003 at index 3, and the source reports its output
        // ready.
        EXPECT_EQ(source->processCalls, 2);
        EXPECT_EQ(b->Buffer()[3], 2003);
        EXPECT_TRUE(source->zmDXOutputReady());
    }

    TEST(NodePull, FeedbackLoopTerminatesAndTheInnerNodeSeesThePreviousBlock)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "Src");
        auto* a = MakeNode<SumNode>(g.form, "A");
        auto* b = MakeNode<SumNode>(g.form, "B");
        // A reads Src and B while B reads A, a loop that a pull must not follow forever.
        a->SetzmDXInputList({ "Src", "B" });
        b->SetzmDXInputList({ "A" });

        // First cycle: A has delivered nothing yet, so B has no block and is not processed.
        a->GetOutput(16, true);
        EXPECT_EQ(b->processCalls, 0);
        // A's first block is the source alone, 1005 at index 5.
        EXPECT_EQ(a->Buffer()[5], 1005);

        const std::int32_t aFirst = a->Buffer()[5];
        // On the next cycle B is pulled from inside A's pull and reads A's buffer while it still
        // holds the first cycle's block, instead of recursing into A again.
        a->GetOutput(16, false);
        EXPECT_EQ(b->processCalls, 1);
        EXPECT_EQ(b->firstInput, a->Buffer());
        // B summed A's block of the first cycle; A then added B to the new source block.
        EXPECT_EQ(b->Buffer()[5], aFirst);
        // With aFirst at 1005, A now holds 2005 + 1005 = 3010 at index 5.
        EXPECT_EQ(a->Buffer()[5], 2005 + aFirst);
        EXPECT_EQ(a->processCalls, 2);
    }

    TEST(NodePull, GeneratorWithoutBufferDeliversNilAndProcessesNothing)
    {
        Graph g;
        // Made with new rather than MakeNode, this source has no buffer, so the pull returns nil
        // and lastCount stays 0.
        auto* source = new CounterSource(&g.form);
        EXPECT_EQ(source->GetOutput(64, true), nullptr);
        EXPECT_EQ(source->lastCount, 0);
    }

    TEST(NodePull, ProcessNeverGetsMoreSamplesThanTheBufferHolds)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src", 32);
        // Asking for 100000 samples from a 32-sample buffer calls Process with 32.
        source->GetOutput(100000, true);
        EXPECT_EQ(source->lastCount, 32);
    }

    // What the mode test expects back: the node's own buffer, nil, or the buffer of S0 or S1;
    // Src0Buffer is the sniff row, which takes S0's last block without pulling it.
    enum class Delivers { Own, Nil, Src0, Src1, Src0Buffer };

    // One row per mode: the thru channel, whether S0 and S1 are computed, whether the node
    // processes, what it delivers, and whether it counts as silent afterwards.
    struct ModeCase {
        int mode;
        int thru;
        bool pulls0, pulls1, processes;
        Delivers delivers;
        bool silentAfter; // after a silent cycle before it
    };

    class NodeInputModes : public ::testing::TestWithParam<ModeCase> { };

    TEST_P(NodeInputModes, PullProcessAndDeliverAsTheModeSays)
    {
        const ModeCase c = GetParam();
        Graph g;
        auto* s0 = MakeNode<CounterSource>(g.form, "S0");
        auto* s1 = MakeNode<CounterSource>(g.form, "S1");
        auto* node = MakeNode<SumNode>(g.form, "N");
        node->SetzmDXInputList({ "S0", "S1" });
        // The thru channel picks which input a passing mode forwards.
        node->SetzmDXThruChannel(static_cast<TDXChannel>(c.thru));

        // A processed cycle, then a silent one, so every mode starts from a known state.
        node->GetOutput(16, true);
        node->mode = imSilence;
        node->GetOutput(16, false);
        s0->GetOutput(16, false); // the sources follow the parity, so the next cycle is new to them
        s1->GetOutput(16, false);
        // The silent cycle leaves the node marked silent, and counts are taken now so that each
        // row measures only the cycle under test.
        ASSERT_TRUE(node->IsSilent());
        const int s0Before = s0->processCalls, s1Before = s1->processCalls;
        const int processBefore = node->processCalls;

        node->mode = c.mode;
        // Parity true differs from the silent cycle, so this pull is a new cycle for the node and
        // its sources.
        const std::int32_t* delivered = node->GetOutput(16, true);

        EXPECT_EQ(s0->processCalls - s0Before, c.pulls0 ? 1 : 0);
        EXPECT_EQ(s1->processCalls - s1Before, c.pulls1 ? 1 : 0);
        EXPECT_EQ(node->processCalls - processBefore, c.processes ? 1 : 0);
        const std::int32_t* expected = nullptr;
        switch (c.delivers) {
        case Delivers::Own:
            expected = node->Buffer();
            break;
        case Delivers::Nil:
            break;
        case Delivers::Src0:
        case Delivers::Src0Buffer:
            expected = s0->Buffer();
            break;
        case Delivers::Src1:
            expected = s1->Buffer();
            break;
        }
        EXPECT_EQ(delivered, expected);
        EXPECT_EQ(node->IsSilent(), c.silentAfter);
        // Every mode, nil deliveries included, leaves the output marked ready.
        EXPECT_TRUE(node->zmDXOutputReady());
        // Pulled again in the same cycle: the same block, nothing computed.
        EXPECT_EQ(node->GetOutput(16, true), delivered);
        EXPECT_EQ(node->processCalls - processBefore, c.processes ? 1 : 0);
    }

    // Process pulls both inputs and delivers its own block, while drain pulls them but neither
    // processes nor delivers. Silence and generate pull nothing, and only generate processes.
    // Bypass forwards the thru input unprocessed: 1 pulls and forwards S1, while 2 points past the
    // two inputs and gives nil. Process-and-pass also processes but delivers the thru input. Only
    // process and generate, which deliver their own processed block, end not silent.
    INSTANTIATE_TEST_SUITE_P(AllModes, NodeInputModes,
        ::testing::Values(ModeCase { imProcess, 0, true, true, true, Delivers::Own, false },
            ModeCase { imDrain, 0, true, true, false, Delivers::Nil, true },
            ModeCase { imSilence, 0, false, false, false, Delivers::Own, true },
            ModeCase { imGenerate, 0, false, false, true, Delivers::Own, false },
            ModeCase { imBypass, 1, false, true, false, Delivers::Src1, true },
            ModeCase { imBypass, 2, false, false, false, Delivers::Nil, true },
            ModeCase { imProcessAndPass, 1, true, true, true, Delivers::Src1, true },
            ModeCase { imProcessAndPass, 2, true, true, true, Delivers::Nil, true },
            ModeCase { imSniff, 0, false, false, false, Delivers::Src0Buffer, true },
            // Unknown modes keep the silent cycle's delivery.
            ModeCase { 7, 0, false, false, false, Delivers::Own, true }));

    // Drain delivers nil, so N's only input gives no block: N skips Process and returns its own
    // buffer with the 42 written below intact.
    TEST(NodeInputModes, ProcessModeWithoutDeliveredBlocksLeavesTheBufferUnchanged)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "Src");
        auto* drain = MakeNode<SumNode>(g.form, "Drain");
        drain->mode = imDrain;
        drain->SetzmDXInputList({ "Src" });
        auto* node = MakeNode<SumNode>(g.form, "N");
        node->SetzmDXInputList({ "Drain" });
        node->Buffer()[0] = 42;

        EXPECT_EQ(node->GetOutput(16, true), node->Buffer());
        EXPECT_EQ(node->processCalls, 0);
        EXPECT_EQ(node->Buffer()[0], 42);
    }

    TEST(NodeInputModes, SilenceClearsTheBufferOnlyOnceUntilTheNodeProducesAgain)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "Src");
        auto* node = MakeNode<SumNode>(g.form, "N");
        node->SetzmDXInputList({ "Src" });
        // A processed cycle leaves a nonzero value at index 1.
        node->GetOutput(16, true);
        ASSERT_NE(node->Buffer()[1], 0);

        node->mode = imSilence;
        // Silence clears the buffer once and marks the node silent.
        node->GetOutput(16, false);
        EXPECT_EQ(node->Buffer()[1], 0);
        node->Buffer()[1] = 7; // not cleared again while known silent
        // While the node is marked silent, a later silent cycle does not clear again, so the 7
        // stays.
        node->GetOutput(16, true);
        EXPECT_EQ(node->Buffer()[1], 7);

        node->mode = imProcess;
        // A processed cycle removes the silent mark, so the next silence clears the buffer again.
        node->GetOutput(16, false);
        node->mode = imSilence;
        node->GetOutput(16, true);
        EXPECT_EQ(node->Buffer()[1], 0);
    }

    TEST(NodeInputModes, SniffDeliversTheInputsLastBlockWithoutPullingIt)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src");
        auto* sniff = MakeNode<TzmDXTransSniff>(g.form, "Sniff");
        // Other names no component and is dropped, leaving one input.
        sniff->SetzmDXInputList({ "Src", "Other" });
        EXPECT_EQ(sniff->InputCount(), 1);
        // Sniff returns the source's buffer pointer without computing the source.
        EXPECT_EQ(sniff->GetOutput(16, true), source->Buffer());
        EXPECT_EQ(source->processCalls, 0);
    }

    TEST(NodeResolve, DropsMissingNamesItsOwnNameSinksAndNonNodes)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "Src");
        MakeNode<CounterSource>(g.form, "Src2");
        MakeNode<TestSink>(g.form, "Recorder");
        (new Component(&g.form))->SetName("Plain");
        auto* node = MakeNode<SumNode>(g.form, "N");

        // Missing names nothing, N is the node itself, Recorder is a sink and Plain is no node, so
        // all four are dropped. src2 still resolves to Src2, so names match without regard to
        // case, and the entry is kept as written.
        node->SetzmDXInputList({ "Src", "Missing", "N", "Recorder", "Plain", "src2" });

        EXPECT_EQ(node->zmDXInputList(), (std::vector<std::string> { "Src", "src2" }));
        EXPECT_EQ(node->Input(1)->Name(), "Src2");
        // The whole list is set in one call, and InputsChanged fires once.
        EXPECT_EQ(node->inputsChangedCalls, 1);
    }

    TEST(NodeResolve, KeepsNoMoreThanMaxInputsResolvedEntries)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "A");
        MakeNode<CounterSource>(g.form, "B");
        auto* sniff = MakeNode<TzmDXTransSniff>(g.form, "Sniff");
        // Sniff takes at most one input; Missing does not count toward it, so A is kept and B is
        // dropped.
        sniff->SetzmDXInputList({ "Missing", "A", "B" });
        EXPECT_EQ(sniff->MaxInputs(), 1);
        EXPECT_EQ(sniff->zmDXInputList(), std::vector<std::string> { "A" });
    }

    TEST(NodeResolve, NamesSetWhileLoadingAreResolvedWhenTheFormHasLoaded)
    {
        Graph g;
        g.form.BeginLoading();
        auto* node = new SumNode(&g.form);
        node->BeginLoading();
        node->SetName("N");
        // During loading, the name is kept even though no node of that name exists yet.
        node->SetzmDXInputList({ "Later" });
        auto* later = new CounterSource(&g.form);
        later->BeginLoading();
        later->SetName("Later");
        EXPECT_EQ(node->zmDXInputList(), std::vector<std::string> { "Later" });

        // Loaded resolves the stored name to the component created afterwards.
        g.form.Loaded();
        ASSERT_EQ(node->InputCount(), 1);
        EXPECT_EQ(node->Input(0), later);
        // Resolving pushed the consumer's settings upstream and allocated the buffers.
        EXPECT_NE(later->Buffer(), nullptr);
    }

    TEST(NodeResolve, InputListIsReachableAsTextThroughTheClassRegistry)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "A");
        MakeNode<CounterSource>(g.form, "B");
        auto* node = MakeNode<SumNode>(g.form, "N");
        const PropertyInfo* list = TzmDXTransInput::StaticClassInfo().FindProperty("zmDXInputList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->kind, PropertyKind::Strings);
        // As text, entries are split on CR LF or LF and trimmed of spaces, and unresolved names
        // are dropped; reading joins the kept names with LF.
        list->set(*node, std::string("A\r\n  B \nNobody\n"));
        EXPECT_EQ(std::get<std::string>(list->get(*node)), "A\nB");
    }

    TEST(NodeResolve, DestroyedInputLeavesEveryEntryAndTheNextCycleRunsWithoutIt)
    {
        Graph g;
        auto* gone = MakeNode<CounterSource>(g.form, "Gone");
        auto* stays = MakeNode<CounterSource>(g.form, "Stays");
        auto* node = MakeNode<SumNode>(g.form, "N");
        // Gone is listed twice and also feeds a bypass node that forwards its block.
        node->SetzmDXInputList({ "Gone", "Stays", "Gone" });
        auto* bypass = MakeNode<SumNode>(g.form, "Bypass");
        bypass->SetzmDXInputList({ "Gone" });
        bypass->mode = imBypass;
        node->GetOutput(16, true);
        ASSERT_EQ(bypass->GetOutput(16, true), gone->Buffer());
        const int changedBefore = node->inputsChangedCalls;

        // Deleting Gone removes both of its entries, InputsChanged rises by two, and the bypass
        // node forgets the pointer it delivered.
        delete gone;

        EXPECT_EQ(node->zmDXInputList(), std::vector<std::string> { "Stays" });
        EXPECT_EQ(node->inputsChangedCalls - changedBefore, 2);
        // What the bypass node delivered belonged to the destroyed node: it is forgotten.
        EXPECT_EQ(bypass->GetOutput(16, true), nullptr);
        // The next cycle sums only Stays: one input is seen, and it is Stays's buffer.
        node->GetOutput(16, false);
        EXPECT_EQ(node->firstInput, stays->Buffer());
        EXPECT_EQ(node->seenCount, 1u);
    }

    TEST(NodeResolve, InputListCannotChangeWhileRunning)
    {
        Graph g;
        MakeNode<CounterSource>(g.form, "A");
        MakeNode<CounterSource>(g.form, "B");
        auto* node = MakeNode<SumNode>(g.form, "N");
        node->SetzmDXInputList({ "A" });
        node->SetRunning(true);
        // Refused while running, so the list stays A.
        node->SetzmDXInputList({ "B" });
        EXPECT_EQ(node->zmDXInputList(), std::vector<std::string> { "A" });
    }

    TEST(NodeSettings, SmallerBlockSizeIsIgnoredAndLargerGrowsEveryNodeUpstream)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src", 64);
        auto* mid = MakeNode<SumNode>(g.form, "Mid", 64);
        auto* out = MakeNode<SumNode>(g.form, "Out", 64);
        mid->SetzmDXInputList({ "Src" });
        out->SetzmDXInputList({ "Mid" });
        const std::int32_t* before = out->Buffer();

        // 32 is below the current 64 and is ignored; the buffer is not reallocated, so its pointer
        // is unchanged.
        out->SetzmDXSampleCountDSP(32);
        EXPECT_EQ(out->zmDXSampleCountDSP(), 64);
        EXPECT_EQ(out->Buffer(), before);

        // 256 is larger and reaches Mid and Src through the inputs, reallocating Src to 256
        // samples.
        out->SetzmDXSampleCountDSP(256);
        EXPECT_EQ(out->zmDXSampleCountDSP(), 256);
        EXPECT_EQ(mid->zmDXSampleCountDSP(), 256);
        EXPECT_EQ(source->zmDXSampleCountDSP(), 256);
        EXPECT_EQ(source->AllocatedSamples(), 256);
    }

    TEST(NodeSettings, ForcedSizeShrinksUpstreamButNothingChangesWhileRunning)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src", 256);
        auto* out = MakeNode<SumNode>(g.form, "Out", 256);
        out->SetzmDXInputList({ "Src" });

        // ForceBufferSize may shrink, and the smaller size reaches the source too.
        out->ForceBufferSize(64);
        EXPECT_EQ(source->zmDXSampleCountDSP(), 64);

        // Running spreads upstream, and after that neither the setter nor the forced size changes
        // any block size, so both stay 64.
        out->SetRunning(true);
        EXPECT_TRUE(source->Running());
        out->SetzmDXSampleCountDSP(512);
        out->ForceBufferSize(32);
        EXPECT_EQ(out->zmDXSampleCountDSP(), 64);
        EXPECT_EQ(source->zmDXSampleCountDSP(), 64);

        // Stopping spreads upstream in the same way.
        out->SetRunning(false);
        EXPECT_FALSE(source->Running());
    }

    TEST(NodeSettings, RateAndRunningStateSpreadThroughAFeedbackLoopAndStop)
    {
        Graph g;
        auto* a = MakeNode<SumNode>(g.form, "A");
        auto* b = MakeNode<SumNode>(g.form, "B");
        // A and B read each other, yet spreading rate, size and running state through the loop
        // still ends.
        a->SetzmDXInputList({ "B" });
        b->SetzmDXInputList({ "A" });

        a->SetzmDXSampleRate(48000);
        EXPECT_EQ(b->zmDXSampleRate(), 48000);
        a->SetzmDXSampleCountDSP(128);
        EXPECT_EQ(b->zmDXSampleCountDSP(), 128);
        a->SetRunning(true);
        EXPECT_TRUE(b->Running());
    }

    TEST(NodeSettings, ResolvingGivesNewInputsTheConsumersSizeRateAndRunningState)
    {
        Graph g;
        auto* source = MakeNode<CounterSource>(g.form, "Src", 16);
        auto* out = MakeNode<SumNode>(g.form, "Out", 512);
        out->SetzmDXSampleRate(96000);
        // Resolving Src gives it Out's size of 512, growing it from 16, and Out's rate of 96000.
        out->SetzmDXInputList({ "Src" });
        EXPECT_EQ(source->zmDXSampleCountDSP(), 512);
        EXPECT_EQ(source->zmDXSampleRate(), 96000);
    }

    TEST(NodeSettings, OutOfRangeSizesAndRatesAreClampedToTheirTypes)
    {
        Graph g;
        auto* node = new CounterSource(&g.form);
        // A node made with new starts at 16 samples and 44100 Hz.
        EXPECT_EQ(node->zmDXSampleCountDSP(), 16);
        EXPECT_EQ(node->zmDXSampleRate(), 44100);
        // -5 is out of range, so the allocation stays at 16 samples.
        node->SetzmDXSampleCountDSP(-5);
        EXPECT_EQ(node->AllocatedSamples(), 16);
        // A rate of 0 is raised to 1, so 0.5 s is 0.5 samples, which rounds to 0 and is raised to
        // the minimum of 16.
        node->SetzmDXSampleRate(0);
        EXPECT_EQ(node->zmDXSampleRate(), 1);
        EXPECT_EQ(node->SecondsToSamplesMin16(0.5), 16);
    }

    TEST(NodeSettings, ConversionsBetweenSecondsAndSamplesRoundToNearest)
    {
        Graph g;
        auto* node = new CounterSource(&g.form);
        node->SetzmDXSampleRate(1000);
        EXPECT_EQ(node->SecondsToSamples(0.0125), 12); // 12.5 ties to even
        // At 1000 Hz, 0.0135 s is 13.5 samples, which ties to even 14; 0.002 s gives 2, raised to
        // 16, while 0.1 s gives 100, above the minimum.
        EXPECT_EQ(node->SecondsToSamples(0.0135), 14);
        EXPECT_EQ(node->SecondsToSamplesMin16(0.002), 16);
        EXPECT_EQ(node->SecondsToSamplesMin16(0.1), 100);
        // 250 samples at 1000 Hz are 0.25 s.
        EXPECT_DOUBLE_EQ(node->SamplesToSeconds(250), 0.25);
    }

    TEST(NodeSettings, WrapIndexStaysInsideTheBuffer)
    {
        Graph g;
        auto* node = MakeNode<SumNode>(g.form, "N", 100);
        // Indexes wrap modulo the 100-sample buffer into 0 to 99: 105 gives 5, -1 gives 99 and
        // -200 gives 0.
        EXPECT_EQ(node->WrapIndex(5), 5);
        EXPECT_EQ(node->WrapIndex(105), 5);
        EXPECT_EQ(node->WrapIndex(-1), 99);
        EXPECT_EQ(node->WrapIndex(-200), 0);
    }

} // namespace
} // namespace nd::test
