// The window table node: what it builds, when it rebuilds, how a rebuild reaches a running node
// (built beside the table in use, switched at the start of a cycle, announced by the timer), and
// what happens without memory.
#include "TableTestKit.h"

#include "engine/MessageProbe.h"
#include "engine/TzmDXMessager.h"
#include "nodes/NodeProperties.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace nd::test {
namespace {

    // Contents copies a slot's samples, so a reference to a slot can be compared after the node
    // has switched away from it.
    std::vector<std::int32_t> Contents(const TableSlot& slot)
    {
        return { slot.Samples().begin(), slot.Samples().end() };
    }

    // Expected builds the reference with FillWindow for the same type, length and peak, so the
    // node is checked against FillWindow rather than against fixed numbers.
    std::vector<std::int32_t> Expected(TDXWindowingtype type, int length, std::int32_t peak)
    {
        std::vector<std::int32_t> table(static_cast<std::size_t>(length));
        FillWindow(type, table, peak);
        return table;
    }

    // The node and a probe share one messager hub, so each M_Refresh the node sends shows up in
    // the probe's received list.
    struct WindowFixture : testing::Test {
        Component form { nullptr };
        TzmDXMessager* hub = new TzmDXMessager(&form);
        ProbedWindow* node = new ProbedWindow(&form);
        MessageProbe* probe = new MessageProbe(&form, "Probe", hub);

        void SetUp() override
        {
            node->SetName("Window");
            // Later tests call GetOutput with blocks of this size.
            node->SetzmDXSampleCountDSP(16);
            // The node's refresh messages reach the probe only through this hub.
            node->zmDXMessagerLink().SetMessager(hub);
        }
        // Refreshes counts M_Refresh, the default refresh name checked at the end of this file.
        int Refreshes() const
        {
            return static_cast<int>(
                std::count(probe->received.begin(), probe->received.end(), "M_Refresh"));
        }
    };

    // The defaults are 100 entries, Hanning, peak 32767, unipolar, generated and at 44100.
    TEST_F(WindowFixture, startsAsAHundredEntryHanningTablePeakingAtTheZeroDbLevel)
    {
        const TableSlot& t = node->ActiveTable();
        EXPECT_EQ(node->zmDXSampleCountTable(), 100);
        EXPECT_EQ(node->zmDXWindowType(), TDXWindowingtype::grwHanning);
        EXPECT_EQ(Contents(t), Expected(TDXWindowingtype::grwHanning, 100, 32767));
        EXPECT_EQ(t.Bipolar, 0);
        EXPECT_EQ(t.FromFile, 0);
        EXPECT_EQ(t.sampleRate, 44100);
    }

    // When the node is not running, a change builds the new table in the other slot, switches to
    // it at once and sends one refresh.
    TEST_F(WindowFixture, newShapeIsBuiltInTheOtherSlotWhileTheOldOneStaysReadable)
    {
        const int before = node->ActiveSlot();
        // This is a reference to the old slot itself, not a copy, so the check below proves the
        // old slot's memory was left untouched.
        const TableSlot& old = node->ActiveTable();

        node->SetzmDXWindowType(TDXWindowingtype::grwPhase);

        EXPECT_EQ(node->ActiveSlot(), 1 - before);
        EXPECT_EQ(Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwPhase, 100, 32767));
        // The phase shape has negative values, so its table is bipolar.
        EXPECT_EQ(node->ActiveTable().Bipolar, 1);
        EXPECT_EQ(Contents(old), Expected(TDXWindowingtype::grwHanning, 100, 32767))
            << "a reader of the previous slot still sees the whole previous table";
        EXPECT_EQ(&node->Slot(before), &old);
        EXPECT_EQ(node->rebuilt, 1);
        // resized counts changes of length or rate only; a new shape alone does not count.
        EXPECT_EQ(node->resized, 0) << "same length, same rate";
        EXPECT_EQ(Refreshes(), 1);
    }

    // The same type with no file loaded neither rebuilds nor refreshes, unlike a file table.
    TEST_F(WindowFixture, theSameShapeWithoutAFileBuildsNothing)
    {
        node->SetzmDXWindowType(TDXWindowingtype::grwHanning);
        EXPECT_EQ(node->rebuilt, 0);
        EXPECT_EQ(Refreshes(), 0);
    }

    TEST_F(WindowFixture, aNewLengthOrZeroDbLevelRebuildsAndANewLengthCountsAsAResize)
    {
        // A new length rebuilds and counts as a resize.
        node->SetzmDXSampleCountTable(1000);
        EXPECT_EQ(
            Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwHanning, 1000, 32767));
        EXPECT_EQ(node->resized, 1);

        // A new level rebuilds at the same length, so rebuilt grows to 2 while resized stays 1.
        node->SetzmDXdb0Level(1023);
        EXPECT_EQ(
            Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwHanning, 1000, 1023));
        EXPECT_EQ(node->resized, 1);
        EXPECT_EQ(node->rebuilt, 2);

        node->SetzmDXSampleCountTable(3); // below the smallest table
        // The length is raised to 16, and the table follows it.
        EXPECT_EQ(node->zmDXSampleCountTable(), 16);
        EXPECT_EQ(node->ActiveTable().length, 16);
    }

    // While the node is running, a change builds nothing at once; GetOutput with the true flag
    // switches to the new table, and the refresh waits for the M_Timer1 message.
    TEST_F(WindowFixture, whileRunningTheSwitchWaitsForTheNextCycleAndTheRefreshForTheTimer)
    {
        node->SetRunning(true);
        const int before = node->ActiveSlot();
        node->SetzmDXWindowType(TDXWindowingtype::grwTriangle);

        EXPECT_EQ(node->ActiveSlot(), before);
        EXPECT_EQ(
            Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwHanning, 100, 32767));
        EXPECT_EQ(node->rebuilt, 0);

        node->GetOutput(16, true); // the start of a cycle
        EXPECT_EQ(node->ActiveSlot(), 1 - before);
        EXPECT_EQ(
            Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwTriangle, 100, 32767));
        EXPECT_EQ(node->rebuilt, 1);
        EXPECT_EQ(Refreshes(), 0) << "nothing is sent from the audio thread";

        // The timer message sends the pending refresh; a second tick finds nothing new and sends
        // nothing.
        TDXMsg tick = MakeMsg("M_Timer1");
        node->MessageReceive(nullptr, tick);
        EXPECT_EQ(Refreshes(), 1);
        node->MessageReceive(nullptr, tick);
        EXPECT_EQ(Refreshes(), 1) << "one refresh per switch";
    }

    // Three changes in one cycle lead to a single rebuild, with Blackman at length 64, on the next
    // cycle start.
    TEST_F(WindowFixture, onlyTheNewestOfSeveralRebuildsInOneCycleIsSwitchedTo)
    {
        node->SetRunning(true);
        node->SetzmDXWindowType(TDXWindowingtype::grwSin);
        node->SetzmDXWindowType(TDXWindowingtype::grwBlackman);
        node->SetzmDXSampleCountTable(64);
        node->GetOutput(16, true);
        EXPECT_EQ(
            Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwBlackman, 64, 32767));
        EXPECT_EQ(node->rebuilt, 1);
    }

    TEST_F(WindowFixture, withoutMemoryForTheLengthTheTableInUseStaysAndSaysSo)
    {
        // The fixture sets up no folders, and the out-of-memory text comes from the language file,
        // so both are set up here.
        ScopedDataFolders folders;
        WriteEnglishTexts(folders);
        RecordingDialogs dialogs;
        node->SetzmDXSampleCountTable(64);
        // From now on allocations above 1000 samples fail, so 64 still works but 5000 does not.
        node->failAbove = 1000;

        node->SetzmDXSampleCountTable(5000);

        // After the failed allocation the length and table stay at 64 and one out-of-memory dialog
        // is shown.
        EXPECT_EQ(node->zmDXSampleCountTable(), 64);
        EXPECT_EQ(Contents(node->ActiveTable()), Expected(TDXWindowingtype::grwHanning, 64, 32767));
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, kOutOfMemoryText);
        EXPECT_EQ(dialogs.calls[0].title, kErrorCaption);
    }

    TEST_F(WindowFixture, loadedFormDataRebuildsTheTable)
    {
        // BeginLoading followed by Loaded gives exactly one rebuild.
        node->BeginLoading();
        node->Loaded();
        EXPECT_EQ(node->rebuilt, 1);
    }

    // A class info built on a test class name from the two publish helpers reaches a real node by
    // property name.
    TEST(TableProperties, groupsPublishedByANodeClassAreReachableByName)
    {
        ClassInfoBuilder<TzmDXTransTableWindow> b(
            "WindowForTest", &TzmDXTransTableWindow::StaticClassInfo());
        PublishTableProperties(b);
        PublishWindowType(b);
        const ClassInfo info = b.Build();
        Component form(nullptr);
        auto* node = new TzmDXTransTableWindow(&form);

        const PropertyInfo* type = info.FindProperty("zmDXWindowType");
        ASSERT_NE(type, nullptr);
        // The enum value is parsed from its name and printed back under the same name.
        type->set(*node, ParsePropertyValue(*type, "grwBlackmanHarris"));
        EXPECT_EQ(node->zmDXWindowType(), TDXWindowingtype::grwBlackmanHarris);
        EXPECT_EQ(PropertyValueText(*type, type->get(*node)), "grwBlackmanHarris");

        // Integer properties take int64 values; a length set this way rebuilds the table.
        info.FindProperty("zmDXSampleCountTable")->set(*node, std::int64_t { 64 });
        EXPECT_EQ(node->ActiveTable().length, 64);
        for (const char* name :
            { "zmDXFilename", "zmDXAlternativePath", "zmDXMessageTableRefresh" })
            EXPECT_NE(info.FindProperty(name), nullptr) << name;
        EXPECT_EQ(std::get<std::string>(info.FindProperty("zmDXMessageTableRefresh")->get(*node)),
            "M_Refresh");
    }

} // namespace
} // namespace nd::test
