// Reallocating a node's buffer: what moves where, what is zeroed, and running out of memory.
#include "TestNodes.h"

#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace nd::test {
namespace node_buffer_test {

    // A node whose memory runs out above a given size.
    class ScarceNode : public CounterSource {
    public:
        using CounterSource::CounterSource;
        // Large enough that tests which don't set it never fail. Above this count AllocateSamples
        // returns null, which is how running out of memory is simulated.
        int limit = 1 << 30;

    protected:
        std::unique_ptr<std::int32_t[]> AllocateSamples(TDXSampleCount count) override
        {
            if (count > limit)
                return nullptr;
            return CounterSource::AllocateSamples(count);
        }
    };

    std::vector<std::int32_t> Contents(const TzmDXTrans& node)
    {
        // Copies the whole allocation, not just the samples in use.
        return { node.Buffer(), node.Buffer() + node.AllocatedSamples() };
    }

    // A 16-sample buffer holding 1 .. 16.
    ScarceNode* NumberedNode(Component& form)
    {
        auto* node = MakeNode<ScarceNode>(form, "N", 16);
        std::iota(node->Buffer(), node->Buffer() + 16, 1);
        // TakeBufferChanged returns the changed flag and resets it. Clearing it here means a test
        // sees only its own change.
        node->TakeBufferChanged();
        return node;
    }

    TEST(NodeBuffer, FirstBufferIsZeroed)
    {
        Component form(nullptr);
        auto* node = MakeNode<CounterSource>(form, "N", 40);
        EXPECT_EQ(Contents(*node), std::vector<std::int32_t>(40, 0));
    }

    TEST(NodeBuffer, DoublingMovesTheNewestSamplesToTheEndAndZeroesTheMiddle)
    {
        Component form(nullptr);
        auto* node = NumberedNode(form);
        node->ForceBufferSize(40);

        // Growing from 16 to 40 keeps the old 16 samples at the front and also copies them to
        // places 24..39. Places 16..23 are zeroed.
        std::vector<std::int32_t> expected(40, 0);
        std::iota(expected.begin(), expected.begin() + 16, 1); // the front keeps what it held
        std::iota(expected.begin() + 24, expected.end(), 1);
        EXPECT_EQ(Contents(*node), expected);
        EXPECT_TRUE(node->TakeBufferChanged());
        EXPECT_FALSE(node->TakeBufferChanged());
    }

    TEST(NodeBuffer, GrowingByLessThanDoubleOverlapsTheOldFrontWithTheMovedSamples)
    {
        Component form(nullptr);
        auto* node = NumberedNode(form);
        node->ForceBufferSize(24);

        // Growing from 16 to 24 puts the copy at 8..23, overwriting old samples 9..16. This leaves
        // 1..8 followed by 1..16.
        std::vector<std::int32_t> expected(24);
        std::iota(expected.begin(), expected.begin() + 8, 1);
        std::iota(expected.begin() + 8, expected.end(), 1);
        EXPECT_EQ(Contents(*node), expected);
    }

    TEST(NodeBuffer, ShrinkingKeepsTheFirstSamplesAndTheSameSizeChangesNothing)
    {
        Component form(nullptr);
        auto* node = MakeNode<CounterSource>(form, "N", 32);
        std::iota(node->Buffer(), node->Buffer() + 32, 1);
        node->ForceBufferSize(16);
        std::vector<std::int32_t> expected(16);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(Contents(*node), expected);

        node->TakeBufferChanged();
        const std::int32_t* before = node->Buffer();
        // Asking for the current size reallocates nothing: the pointer stays the same and no
        // changed flag is set.
        node->ForceBufferSize(16);
        EXPECT_FALSE(node->TakeBufferChanged());
        EXPECT_EQ(node->Buffer(), before);
    }

    TEST(NodeBuffer, OutOfMemoryTellsTheUserAndWorksOnWithSixteenSamples)
    {
        ScopedDataFolders folders;
        // The English language file supplies the message text, and RecordingDialogs captures the
        // dialog instead of showing it.
        folders.WriteProgramFile("english.lng", "[Messages]\r\nCDX_OutOfMemory=Out of Memory!\r\n");
        Component form(nullptr);
        RecordingDialogs dialogs;
        auto* node = NumberedNode(form);
        // Allocations above 100 samples fail, so the request for 1000 does too.
        node->limit = 100;
        node->SetzmDXSampleCountDSP(1000);

        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_FALSE(dialogs.calls[0].question);
        EXPECT_EQ(dialogs.calls[0].text, "Out of Memory!");
        // After the failure the node falls back to a zeroed 16-sample buffer and flags the change.
        EXPECT_EQ(node->zmDXSampleCountDSP(), 16);
        EXPECT_EQ(Contents(*node), std::vector<std::int32_t>(16, 0));
        EXPECT_TRUE(node->TakeBufferChanged());
        // The node still computes its blocks.
        node->GetOutput(1000, true);
        // A request for 1000 samples is served with 16, the size of the fallback buffer.
        EXPECT_EQ(node->lastCount, 16);
    }

    TEST(NodeBuffer, ClearBufferNeverWritesPastTheAllocation)
    {
        Component form(nullptr);
        auto* node = MakeNode<CounterSource>(form, "N", 16);
        std::iota(node->Buffer(), node->Buffer() + 16, 1);
        node->ClearBuffer(4);
        EXPECT_EQ(node->Buffer()[3], 0);
        EXPECT_EQ(node->Buffer()[4], 5);
        // The count is clamped to the allocation, so 1 << 20 clears the 16 samples and no more.
        node->ClearBuffer(1 << 20);
        EXPECT_EQ(Contents(*node), std::vector<std::int32_t>(16, 0));
    }

} // namespace node_buffer_test
} // namespace nd::test
