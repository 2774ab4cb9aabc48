// Deferred changes, the messages a node handles, the dB range table and the 3D-view mark.
#include "TestNodes.h"

#include "engine/EngineClasses.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXTangleView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nd::test {
namespace {

    // Applies deferred changes at the top of its pull, as node classes do.
    class DeferringNode : public CounterSource {
    public:
        using CounterSource::CounterSource;
        // Calls ApplyPendingChanges before the base pull, so flags requested while running take
        // effect at the start of the next cycle, on the thread that pulls; the second test below
        // relies on this to see them applied exactly once.
        const std::int32_t* GetOutput(int count, bool toggle) override
        {
            ApplyPendingChanges();
            return CounterSource::GetOutput(count, toggle);
        }
        // Records each mask handed over, so the tests can check both what was applied and how many
        // separate calls carried it.
        void ApplyChanges(TDXPending pending) override { applied.push_back(pending); }
        void Timer1() override { ++timerTicks; }
        void MorphStop() override { ++morphStops; }
        void Db0LevelChanged() override { ++db0Changes; }
        std::vector<TDXPending> applied;
        // Counters bumped by the overrides above; the message and level tests compare them with
        // how many calls each event should have caused.
        int timerTicks = 0;
        int morphStops = 0;
        int db0Changes = 0;
    };

    TEST(NodeDeferredChanges, AreAppliedAtOnceWhileStopped)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        // While stopped, the request is applied at once: change number 3 becomes the bit 1 << 3 =
        // 0x08, and nothing is left pending afterwards.
        node->RequestChanges(3);
        EXPECT_EQ(node->applied, std::vector<TDXPending> { 0x08 });
        EXPECT_EQ(node->Pending(), 0);
    }

    TEST(NodeDeferredChanges, WaitForTheNextPullWhileRunningAndAreTakenTogether)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        node->SetRunning(true);
        // While running, each request only sets a bit in the pending mask: 0 gives 0x01 and 7
        // gives 0x80. The repeated 0 adds nothing, and 8 and -1 lie outside the eight flags and
        // are dropped, which leaves 0x81.
        node->RequestChanges(0);
        node->RequestChanges(7);
        node->RequestChanges(0);
        node->RequestChanges(8); // no such flag
        node->RequestChanges(-1);
        EXPECT_TRUE(node->applied.empty());
        EXPECT_EQ(node->Pending(), 0x81);

        // The first pull hands the whole mask over in one ApplyChanges call; the pull of the next
        // cycle finds nothing pending and adds no entry.
        node->GetOutput(16, true);
        EXPECT_EQ(node->applied, std::vector<TDXPending> { 0x81 });
        node->GetOutput(16, false);
        EXPECT_EQ(node->applied.size(), 1u);
    }

    TEST(NodeMessages, TimerTickMorphTimeAndMorphCommandsReachTheNode)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        // Each message is handed to MessageReceive directly, with no hub, and the test checks the
        // hook or property it lands on.
        TDXMsg msg = MakeMsg("M_Timer1");
        node->MessageReceive(nullptr, msg);
        EXPECT_EQ(node->timerTicks, 1);

        msg = MakeMsg("M_MorphTime");
        msg.DblValue = 2.5;
        node->MessageReceive(nullptr, msg);
        EXPECT_DOUBLE_EQ(node->zmDXMorphTime(), 2.5);

        // Command value 1 calls MorphStop and leaves the mode at kMorphGlide; the three mode
        // values that follow only switch the mode, so MorphStop stays at one call.
        msg = MakeMsg("M_MorphCommand");
        msg.IntValue = 1;
        node->MessageReceive(nullptr, msg);
        EXPECT_EQ(node->morphStops, 1);
        EXPECT_EQ(node->MorphMode(), kMorphGlide);
        for (int mode : { kMorphHold, kMorphJump, kMorphGlide }) {
            msg.IntValue = mode;
            node->MessageReceive(nullptr, msg);
            EXPECT_EQ(node->MorphMode(), mode);
        }
        EXPECT_EQ(node->morphStops, 1);
    }

    // Records what arrives on a hub.
    class Listener : public TzmDXComponent {
    public:
        using TzmDXComponent::TzmDXComponent;
        void MessageReceive(Component* sender, TDXMsg& msg) override
        {
            // Lets the base class handle the message first, then keeps a copy, so the test sees
            // exactly what the hub delivered to this component.
            TzmDXComponent::MessageReceive(sender, msg);
            received.push_back(msg);
        }
        std::vector<TDXMsg> received;
    };

    TEST(NodeMessages, NewMorphTimeIsSentThroughTheLinkOnceAndBrokenValuesAreRefused)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* listener = new Listener(&form);
        // The listener and the node join the same hub, so messages the node sends through its link
        // reach the listener.
        listener->zmDXMessagerLink().SetMessager(hub);
        auto* node = MakeNode<DeferringNode>(form, "N");
        node->zmDXMessagerLink().SetMessager(hub);

        // Setting the same morph time twice sends one M_MorphTime message carrying 1.5: only a
        // change in value is broadcast.
        node->SetzmDXMorphTime(1.5);
        node->SetzmDXMorphTime(1.5);
        ASSERT_EQ(listener->received.size(), 1u);
        EXPECT_EQ(listener->received[0].Name, "M_MorphTime");
        EXPECT_DOUBLE_EQ(listener->received[0].DblValue, 1.5);

        // A NaN time is refused: the stored value stays 1.5 and no message goes out.
        node->SetzmDXMorphTime(std::nan(""));
        EXPECT_DOUBLE_EQ(node->zmDXMorphTime(), 1.5);
        EXPECT_EQ(listener->received.size(), 1u);
    }

    TEST(NodeLevels, DbRangeSetsTheZeroDbLevelFromItsTable)
    {
        // Each row pairs a range with the zero-dB level the setter must pick and the floor the
        // table reports for it.
        struct Row {
            TDXdbRange range;
            TDXSample32 db0Level;
            double floorDb;
        };
        const Row rows[] = {
            { TDXdbRange::dBr48dB, 255, -48.0 },
            { TDXdbRange::dBr60dB, 1023, -60.0 },
            { TDXdbRange::dBr72dB, 4095, -72.0 },
            { TDXdbRange::dBr90dB, 32767, -92.0 },
        };
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        for (const Row& row : rows) {
            // Setting a range also sets zmDXdb0Level from its table row; for example, dBr60dB
            // gives 1023 and a floor of -60 dB.
            node->SetzmDXdbRange(row.range);
            EXPECT_EQ(node->zmDXdbRange(), row.range);
            EXPECT_EQ(node->zmDXdb0Level(), row.db0Level);
            EXPECT_DOUBLE_EQ(DbRangeRow(row.range).floorDb, row.floorDb);
        }
        // A value outside the enumeration does not become the stored range, which stays at dBr90dB
        // from the last row.
        node->SetzmDXdbRange(static_cast<TDXdbRange>(9));
        EXPECT_EQ(node->zmDXdbRange(), TDXdbRange::dBr90dB);
    }

    TEST(NodeLevels, ZeroDbLevelIgnoresValuesThatAreNotPositive)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        // 1000 is accepted and fires Db0LevelChanged once; 0 and -5 are not positive, so the level
        // stays 1000 and nothing fires.
        node->SetzmDXdb0Level(1000);
        node->SetzmDXdb0Level(0);
        node->SetzmDXdb0Level(-5);
        EXPECT_EQ(node->zmDXdb0Level(), 1000);
        EXPECT_EQ(node->db0Changes, 1);
    }

    class RecordingView : public TzmDXTangleView {
    public:
        // Keeps the component it reports from TangleComponent; the link test below deletes that
        // component to detach the view.
        explicit RecordingView(Component& c)
            : component(c)
        {
        }
        Component& TangleComponent() override { return component; }
        // Add and remove keep nodes as the number of links joined to this view; TangleChanged
        // counts repaint requests.
        void AddTangleNode(TzmDXTrans&) override { ++nodes; }
        void RemoveTangleNode(TzmDXTrans&) override { --nodes; }
        void TangleChanged(TzmDXTrans&) override { ++repaints; }
        Component& component;
        int nodes = 0;
        int repaints = 0;
    };

    TEST(NodeTangleLink, ChangeMarksTheNodeAndAsksTheViewToRepaintOnce)
    {
        Component form(nullptr);
        auto* viewComponent = new Component(&form);
        RecordingView view(*viewComponent);
        auto* node = MakeNode<DeferringNode>(form, "N");
        // Joining the view calls AddTangleNode once for this node.
        node->zmDXTangleLink().SetTangle(&view);
        EXPECT_EQ(view.nodes, 1);

        // Two changes in a row both mark the link, but the view is asked to repaint only once
        // while the mark is still set.
        node->SetzmDXMorphTime(1.0);
        node->SetzmDXdb0Level(99);
        EXPECT_TRUE(node->zmDXTangleLink().Changed());
        EXPECT_EQ(view.repaints, 1);

        // Destroying the view's component clears the link's view pointer, so the link no longer
        // refers to it.
        delete viewComponent;
        EXPECT_EQ(node->zmDXTangleLink().Tangle(), nullptr);
    }

    TEST(NodeTangleLink, RenamingCarriesAnEmptyOrMatchingCaptionAlong)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "Old");
        // The caption starts as the node's name and follows renames while it still equals the old
        // name; once it is set to something else, it stays through renames.
        EXPECT_EQ(node->zmDXTangleLink().Caption(), "Old");
        node->SetName("New");
        EXPECT_EQ(node->zmDXTangleLink().Caption(), "New");
        node->zmDXTangleLink().SetCaption("Reverb");
        node->SetName("Newer");
        EXPECT_EQ(node->zmDXTangleLink().Caption(), "Reverb");
    }

    TEST(NodeTangleLink, AddsMoveThePlacementAndFormPositionPlacesIt)
    {
        Component form(nullptr);
        auto* node = MakeNode<DeferringNode>(form, "N");
        TzmDXTangleLink& link = node->zmDXTangleLink();
        link.SetXAdd(5);
        link.SetYAdd(-2);
        link.SetZAdd(0);
        // With no other placement, X and Y read back the add values 5 and -2.
        EXPECT_DOUBLE_EQ(link.X(), 5);
        EXPECT_DOUBLE_EQ(link.Y(), -2);
        node->SetDesignPosition(40, 70);
        // SetXYFromForm takes the node's design position once and then reads back false: X becomes
        // 40 and Y becomes 70.
        link.SetXYFromForm(true);
        EXPECT_DOUBLE_EQ(link.X(), 40);
        EXPECT_DOUBLE_EQ(link.Y(), 70); // the owner is no form: the top as it is
        EXPECT_FALSE(link.XYFromForm());
    }

    TEST(NodeClassInfo, NodeClassesPublishTheirPropertiesAndStreamVersionSeven)
    {
        Component form(nullptr);
        // The third argument gives the block size, read back below through the zmDXSampleCountDSP
        // property as 64.
        auto* node = MakeNode<DeferringNode>(form, "N", 64);
        const ClassInfo& info = TzmDXTrans::StaticClassInfo();
        for (const char* name : { "zmDXOutputReady", "zmDXSampleCountDSP", "zmDXSampleRate" })
            EXPECT_NE(info.FindProperty(name), nullptr) << name;
        // Property values travel as a variant, and integer properties hold std::int64_t both when
        // read and when written.
        EXPECT_EQ(std::get<std::int64_t>(info.FindProperty("zmDXSampleCountDSP")->get(*node)), 64);
        info.FindProperty("zmDXSampleRate")->set(*node, std::int64_t { 22050 });
        EXPECT_EQ(node->zmDXSampleRate(), 22050);
        for (const char* name : { "zmDXEnabled", "zmDXChannel", "zmDXInputList" })
            EXPECT_NE(TzmDXTransChannel::StaticClassInfo().FindProperty(name), nullptr) << name;
        EXPECT_EQ(node->StreamVersion(), 7);

        // After registration, each class can be found and created by its name, and its class info
        // reports TzmDXTransInput as an ancestor.
        RegisterEngineClasses();
        for (const char* className : { "TzmDXTransChannel", "TzmDXTransSniff" }) {
            const ClassInfo* registered = ClassRegistry::Find(className);
            ASSERT_NE(registered, nullptr) << className;
            Component* made = registered->create(&form);
            EXPECT_EQ(made->ClassName(), className);
            EXPECT_TRUE(registered->InheritsFrom(TzmDXTransInput::StaticClassInfo()));
        }
    }

} // namespace
} // namespace nd::test
