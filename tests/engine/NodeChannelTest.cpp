// Extra output channels of a multichannel node: attaching, order, pulling and teardown.
#include "TestNodes.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A form that holds one multichannel writer with a 64-sample block; form is declared first, so
    // it is constructed before the node placed on it.
    struct ChannelGraph {
        Component form { nullptr };
        ChannelWriter* multi = MakeNode<ChannelWriter>(form, "Multi", 64);

        // Makes a channel on the form and sets it up in this order: name, enabled state, number,
        // the node it belongs to, then the input list naming that node.
        TzmDXTransChannel* Channel(const std::string& name, int number, bool enabled = true)
        {
            auto* channel = new TzmDXTransChannel(&form);
            channel->SetName(name);
            channel->SetzmDXEnabled(enabled);
            channel->SetzmDXChannel(static_cast<TDXChannel>(number));
            channel->SetzmDXTransMultiChannel(multi);
            channel->SetzmDXInputList({ "Multi" });
            return channel;
        }
    };

    // Lists the channel numbers in the order in which the node keeps its channels.
    std::vector<int> Numbers(const TzmDXTransMultiChannel& multi)
    {
        std::vector<int> numbers;
        for (const TzmDXTransChannel* c : multi.Channels())
            numbers.push_back(c->zmDXChannel());
        return numbers;
    }

    TEST(NodeChannels, ChannelsAreKeptSortedByNumberAndRenumberingResorts)
    {
        ChannelGraph g;
        auto* three = g.Channel("C3", 3);
        g.Channel("C1", 1);
        g.Channel("C2", 2);
        // Channels made in the order 3, 1, 2 are kept as 1, 2, 3, and FirstChannel is the lowest
        // number.
        EXPECT_EQ(Numbers(*g.multi), (std::vector<int> { 1, 2, 3 }));
        EXPECT_EQ(g.multi->FirstChannel()->Name(), "C1");

        // Renumbering C3 to 0 moves it to the front; the four ChannelsChanged calls are the three
        // attaches plus this renumber.
        three->SetzmDXChannel(0);
        EXPECT_EQ(Numbers(*g.multi), (std::vector<int> { 0, 1, 2 }));
        EXPECT_EQ(g.multi->FirstChannel(), three);
        EXPECT_EQ(g.multi->channelsChangedCalls, 4);
    }

    TEST(NodeChannels, AttachingTakesTheNodesBlockSizeAndRate)
    {
        ChannelGraph g;
        g.multi->SetzmDXSampleRate(48000);
        // Attaching copies the node's block size of 64 and the rate of 48000 set just before.
        auto* channel = g.Channel("C1", 1);
        EXPECT_EQ(channel->zmDXTransMultiChannel(), g.multi);
        EXPECT_EQ(channel->zmDXSampleCountDSP(), 64);
        EXPECT_EQ(channel->zmDXSampleRate(), 48000);
        // Growing the node later reaches its channels too.
        g.multi->SetzmDXSampleCountDSP(128);
        EXPECT_EQ(channel->AllocatedSamples(), 128);
    }

    TEST(NodeChannels, NodeThatDoesNotAcceptChannelsLeavesTheChannelUnattached)
    {
        Component form(nullptr);
        // The last argument makes this writer refuse channels, so the attach leaves the channel
        // with no node and the node with an empty list.
        auto* plain = MakeNode<ChannelWriter>(form, "Plain", 16, false);
        auto* channel = MakeNode<TzmDXTransChannel>(form, "C");
        channel->SetzmDXTransMultiChannel(plain);
        EXPECT_EQ(channel->zmDXTransMultiChannel(), nullptr);
        EXPECT_TRUE(plain->Channels().empty());
        EXPECT_EQ(plain->FirstChannel(), nullptr);
    }

    TEST(NodeChannels, DisabledChannelsLeaveTheListAndDeliverSilenceWithoutPulling)
    {
        ChannelGraph g;
        auto* one = g.Channel("C1", 1);
        // A disabled channel is attached but left out of the node's list.
        auto* two = g.Channel("C2", 2, false);
        EXPECT_EQ(Numbers(*g.multi), std::vector<int> { 1 });

        // Pulling an enabled channel computes the node once and delivers the channel's own buffer,
        // which the writer filled with the channel number, 1.
        EXPECT_EQ(one->GetOutput(64, true), one->Buffer());
        EXPECT_EQ(one->Buffer()[10], 1);
        EXPECT_EQ(g.multi->processCalls, 1);
        // A disabled channel delivers without pulling the node, so the count stays at one.
        two->GetOutput(64, true);
        EXPECT_EQ(g.multi->processCalls, 1);

        // Enabling and disabling move channels into and out of the list; the now disabled C1
        // delivers its buffer cleared to zero, still without computing the node.
        two->SetzmDXEnabled(true);
        one->SetzmDXEnabled(false);
        EXPECT_EQ(Numbers(*g.multi), std::vector<int> { 2 });
        EXPECT_EQ(one->GetOutput(64, false), one->Buffer());
        EXPECT_EQ(one->Buffer()[10], 0);
        EXPECT_EQ(g.multi->processCalls, 1);
        // The node is computed for this cycle first, so C2 then finds 2 in its buffer.
        g.multi->GetOutput(64, false);
        EXPECT_EQ(two->GetOutput(64, false), two->Buffer());
        EXPECT_EQ(two->Buffer()[10], 2);
    }

    TEST(NodeChannels, PullingTwoChannelsComputesTheNodeOnce)
    {
        ChannelGraph g;
        auto* one = g.Channel("C1", 1);
        auto* two = g.Channel("C2", 2);
        // Both channels and the node itself are pulled in the same cycle, yet the node computes
        // once and C2 still gets its full block.
        one->GetOutput(64, true);
        two->GetOutput(64, true);
        g.multi->GetOutput(64, true);
        EXPECT_EQ(g.multi->processCalls, 1);
        EXPECT_EQ(two->Buffer()[63], 2);
    }

    TEST(NodeChannels, ClearingTheNodeClearsItsChannels)
    {
        ChannelGraph g;
        auto* one = g.Channel("C1", 1);
        one->GetOutput(64, true);
        // Clearing the node's buffer also zeroes the buffers of its channels.
        g.multi->ClearBuffer(64);
        EXPECT_EQ(one->Buffer()[5], 0);
    }

    TEST(NodeChannels, DestroyedChannelLeavesTheListAndDestroyedNodeDetachesItsChannels)
    {
        ChannelGraph g;
        auto* one = g.Channel("C1", 1);
        auto* two = g.Channel("C2", 2, false);
        // Deleting an attached channel removes it from the list and from FirstChannel.
        delete one;
        EXPECT_TRUE(g.multi->Channels().empty());
        EXPECT_EQ(g.multi->FirstChannel(), nullptr);

        auto* three = g.Channel("C3", 3);
        // Deleting the node detaches every channel, enabled or not, and removes the node from
        // their input lists; a detached channel still returns its own buffer.
        delete g.multi;
        EXPECT_EQ(two->zmDXTransMultiChannel(), nullptr);
        EXPECT_EQ(three->zmDXTransMultiChannel(), nullptr);
        EXPECT_EQ(three->InputCount(), 0);
        EXPECT_EQ(three->GetOutput(64, false), three->Buffer());
    }

    TEST(NodeChannels, AttachmentDoesNotChangeWhileRunning)
    {
        ChannelGraph g;
        auto* one = g.Channel("C1", 1);
        // Running spreads from the node to its channel, which then refuses changes to its enabled
        // state, number and attachment.
        g.multi->SetRunning(true);
        EXPECT_TRUE(one->Running());
        one->SetzmDXEnabled(false);
        one->SetzmDXChannel(5);
        one->SetzmDXTransMultiChannel(nullptr);
        EXPECT_TRUE(one->zmDXEnabled());
        EXPECT_EQ(one->zmDXChannel(), 1);
        EXPECT_EQ(Numbers(*g.multi), std::vector<int> { 1 });
    }

    TEST(NodeChannels, MultichannelNodeIsNamedByTheRegistryAndResolvedAfterLoading)
    {
        Component form(nullptr);
        // While loading, the node reference is set by name before any component of that name
        // exists; Loaded resolves it, and the property still reads back as the name.
        form.BeginLoading();
        auto* channel = new TzmDXTransChannel(&form);
        channel->BeginLoading();
        const PropertyInfo* ref
            = TzmDXTransChannel::StaticClassInfo().FindProperty("zmDXTransMultiChannel");
        ASSERT_NE(ref, nullptr);
        ref->set(*channel, std::string("Multi"));
        auto* multi = new ChannelWriter(&form);
        multi->SetName("Multi");
        form.Loaded();
        EXPECT_EQ(channel->zmDXTransMultiChannel(), multi);
        EXPECT_EQ(std::get<std::string>(ref->get(*channel)), "Multi");
    }

} // namespace
} // namespace nd::test
