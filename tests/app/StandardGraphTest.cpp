// The standard sound graph as the form builds it: wiring, channels, hubs, sheet lists, message
// names.
#include "app/StandardGraph.h"
#include "app/TfDSP.h"
#include "devices/TzmDXDSP.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXTransChannel.h"
#include "engine/TzmDXUndo.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransSwitch.h"
#include "nodes/TzmDXTransVol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Maps each member to its Name() in the same order, so comparing the result with EXPECT_EQ
    // checks the order of a list as well as its contents. An empty member list gives an empty
    // vector.
    std::vector<std::string> Names(const std::vector<TzmWStream*>& members)
    {
        std::vector<std::string> names;
        for (const TzmWStream* m : members)
            names.push_back(m->Name());
        return names;
    }

    // Finds the property by name in the component's class info and renders its current value with
    // PropertyValueText. A property the class lacks yields a marker string that contains the asked
    // name instead of failing. A misspelt property name then shows up as a readable mismatch in
    // the expectation.
    std::string PropertyText(const Component& c, const std::string& property)
    {
        const PropertyInfo* info = c.GetClassInfo().FindProperty(property);
        if (!info)
            return "<no property " + property + ">";
        return PropertyValueText(*info, info->get(c));
    }

    // Checks the table against the form that is built from it: names must be unique, every entry
    // must exist with its class, and every listed input must resolve, in the table's order, to the
    // component of that name.
    TEST(StandardGraph, EveryInputOfEveryNodeResolvesToANodeOfTheGraphInTableOrder)
    {
        TfDSP form;
        std::set<std::string> names;
        for (const StandardGraphNode& node : StandardGraph())
            EXPECT_TRUE(names.insert(node.name).second) << node.name << " appears twice";
        // A lower bound on the count keeps an empty or cut-short table from passing every later
        // check trivially.
        EXPECT_GT(names.size(), 170u);

        // In the second pass each table entry must match a component of the same name and class on
        // the form.
        for (const StandardGraphNode& node : StandardGraph()) {
            SCOPED_TRACE(node.name);
            Component* c = form.FindComponent(node.name);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->ClassName(), node.className);
            // Components that are not TzmDXTransInput take no wires, so their table entries must
            // list no inputs at all.
            auto* input = As<TzmDXTransInput>(c);
            if (!input) {
                EXPECT_TRUE(node.inputs.empty());
                continue;
            }
            // Names that do not resolve are dropped, so a count mismatch shows a broken wire.
            ASSERT_EQ(input->InputCount(), static_cast<int>(node.inputs.size()));
            // Each position is checked three ways: the stored input name, that the name is itself
            // in the table, and that the resolved pointer is the very component the form finds
            // under that name.
            for (int i = 0; i < input->InputCount(); ++i) {
                EXPECT_EQ(input->Inputs()[static_cast<std::size_t>(i)].name,
                    node.inputs[static_cast<std::size_t>(i)]);
                EXPECT_TRUE(names.count(node.inputs[static_cast<std::size_t>(i)]));
                EXPECT_EQ(
                    input->Input(i), form.FindComponent(node.inputs[static_cast<std::size_t>(i)]));
            }
        }
    }

    // Spot-checks the wiring of chosen nodes through zmDXInputList, which returns the input names
    // in wiring order. For example, DCO1 takes DCO2 while DCO4 takes DCO1. VolDummy, an input node
    // with no wires, must give an empty list.
    TEST(StandardGraph, FamiliesPairTheirInputsByNumberAndSide)
    {
        TfDSP form;
        struct Case {
            const char* node;
            std::vector<std::string> inputs;
        };
        const Case cases[] = {
            { "PeakF2", { "File2" } },
            { "ReSampleF3", { "PeakF3" } },
            { "VolOutR", { "MultR" } },
            { "DCO1", { "DCO2" } },
            { "DCO4", { "DCO1" } },
            { "AddThruR",
                { "PanFile1ChannelDry", "PanFile2ChannelDry", "PanFile3ChannelDry",
                    "PanFile4ChannelDry", "PanInRChannelDry", "PanDCOChannelDry" } },
            { "AddEffektL",
                { "PanFile1ChannelEffekt", "PanFile2ChannelEffekt", "PanFile3ChannelEffekt",
                    "PanFile4ChannelEffekt", "PanInLChannelEffekt", "PanDCOChannelEffekt",
                    "PanCloudLChannelEffekt", "PanFeedChannel" } },
            { "PanDelayR", { "PitchR", "ReverbR", "AddEffektR" } },
            { "AddOut4", { "ChanOut4", "VolEffektL", "VolThruL" } },
            { "AddOut7", { "ChanOut7", "VolEffektR", "VolThruR" } },
            { "SwitchR", { "VolOutR", "ChanRecR" } },
            { "Switch9", { "VolOut9", "ChanRec9" } },
            { "FileOut",
                { "OscL", "OscR", "Peak2", "Peak3", "Peak4", "Peak5", "Peak6", "Peak7", "Peak8",
                    "Peak9" } },
            { "Null", { "PeakInL", "PeakInR", "Trigger", "Morph" } },
            { "VolDummy", {} },
        };
        // The streamed node name identifies the failing case, because these cases carry no
        // SCOPED_TRACE.
        for (const Case& c : cases)
            EXPECT_EQ(form.Node<TzmDXTransInput>(c.node)->zmDXInputList(), c.inputs) << c.node;
    }

    // Each channel node must point back to its multi-channel owner, carry its channel number and
    // be enabled. The fixed cases plus the loop also account for the owners' channel counts that
    // are checked at the end.
    TEST(StandardGraph, ChannelNodesBelongToTheirNodeWithTheirNumbers)
    {
        TfDSP form;
        struct Case {
            std::string channel;
            const char* node;
            int number;
        };
        std::vector<Case> cases = {
            { "PanFile1ChannelDry", "PanFile1", 1 },
            { "PanFile4ChannelEffekt", "PanFile4", 2 },
            { "PanInLChannelDry", "PanInL", 1 },
            { "PanInRChannelEffekt", "PanInR", 2 },
            { "PanDCOChannelDry", "PanDCO", 1 },
            { "PanDCOChannelEffekt", "PanDCO", 2 },
            { "PanFeedChannel", "PanFeed", 1 },
            { "PanCloudLChannelEffekt", "PanCloudL", 1 },
            { "PanCloudRChannelEffekt", "PanCloudR", 1 },
            { "CloudR", "Cloud", 1 },
            { "ChanRecR", "RecFileL", 1 },
        };
        // Adds 16 cases: ChanOut2..ChanOut9 on Cloud and ChanRec2..ChanRec9 on RecFileL, with
        // numbers 2 to 9. Together with CloudR and ChanRecR as number 1, this gives the nine
        // channels expected on each owner below.
        for (int n = 2; n <= 9; ++n) {
            cases.push_back({ "ChanOut" + std::to_string(n), "Cloud", n });
            cases.push_back({ "ChanRec" + std::to_string(n), "RecFileL", n });
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.channel);
            auto* channel = form.Node<TzmDXTransChannel>(c.channel);
            // An ASSERT failure returns from the whole test, so the cases after a missing channel
            // are not checked.
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(channel->zmDXTransMultiChannel(), form.FindComponent(c.node));
            EXPECT_EQ(channel->zmDXChannel(), c.number);
            EXPECT_TRUE(channel->zmDXEnabled());
        }
        // Nine channels each on Cloud and RecFileL, as traced above. PanFile3 has two, matching
        // the Dry=1 and Effekt=2 pattern the cases show for PanFile1 and PanFile4.
        EXPECT_EQ(form.Node<TzmDXTransMultiChannel>("Cloud")->Channels().size(), 9u);
        EXPECT_EQ(form.Node<TzmDXTransMultiChannel>("RecFileL")->Channels().size(), 9u);
        EXPECT_EQ(form.Node<TzmDXTransMultiChannel>("PanFile3")->Channels().size(), 2u);
    }

    // The hub rules, written from the class of each component rather than from the table.
    const TzmDXMessager* ExpectedHub(const TfDSP& form, const Component& c)
    {
        // Function-local static, so the set is built once and shared by every call.
        static const std::set<std::string> grafikByName
            = { "DirectX", "Cloud", "DCO1", "DCO2", "DCO3", "DCO4", "GrafikFileTimer", "FileOut",
                  "Trigger", "Morph", "ReSampleF1", "ReSampleF2", "ReSampleF3", "ReSampleF4",
                  "Scale", "DelayBoostL", "DelayBoostR", "PitchL", "PitchR", "ReverbL", "ReverbR" };
        const std::string& cls = c.ClassName();
        if (c.Name() == "FileOut" || cls == "TzmDXAnalysePeak" || grafikByName.count(c.Name()))
            return &form.GrafikMessager();
        if ((cls == "TzmDXTransVol" && c.Name() != "VolDummy") || As<TzmDXTransPanOut>(&c)
            || c.Name() == "Envelope" || (cls == "TzmDXTransFileIn" && c.Name() != "RecFileL"))
            return &form.VolMessager();
        if (cls == "TzmDXTransSwitch")
            return &form.SwitchMessager();
        return nullptr;
    }

    // Every link holder must be linked to the hub the rules choose for it. The total membership of
    // the three hubs must then equal the number of components that expect a hub.
    TEST(StandardGraph, EveryComponentSitsOnItsHub)
    {
        TfDSP form;
        int members = 0;
        for (Component* c : form.Components()) {
            auto* holder = dynamic_cast<TzmDXLinkHolder*>(c);
            // Messagers are themselves link holders but are hubs, not members, so they are left
            // out.
            if (!holder || As<TzmDXMessager>(c))
                continue;
            EXPECT_EQ(holder->zmDXMessagerLink().Messager(), ExpectedHub(form, *c)) << c->Name();
            // The bool converts to 0 or 1, so this counts only the components whose expected hub
            // is not nullptr.
            members += ExpectedHub(form, *c) != nullptr;
        }
        EXPECT_EQ(form.VolMessager().Members().size() + form.GrafikMessager().Members().size()
                + form.SwitchMessager().Members().size(),
            static_cast<std::size_t>(members));
        // An exact count pins the switch hub apart from the combined total above.
        EXPECT_EQ(form.SwitchMessager().Members().size(), 10u);
    }

    // The save and open lists must name the same 65 blocks in the same order. The undo list has
    // 66, being the same with FileOut appended last.
    TEST(StandardGraph, SheetListsHoldTheUserParametersInTheirFixedOrder)
    {
        TfDSP form;
        // Sheets list their blocks in this order; changing it changes every sheet written.
        const std::vector<std::string> sheet = { "File1", "File2", "File3", "File4", "ReSampleF1",
            "ReSampleF2", "ReSampleF3", "ReSampleF4", "VolFile1", "VolFile2", "VolFile3",
            "VolFile4", "PanFile1", "PanFile2", "PanFile3", "PanFile4", "VolInL", "VolInR",
            "PanInL", "PanInR", "Trigger", "DCO1", "DCO2", "DCO3", "DCO4", "VolDCO1", "VolDCO2",
            "VolDCO3", "VolDCO4", "VolDCO", "ReSampleDCO", "PanDCO", "VolFeedBackLR", "PanFeed",
            "Cloud", "VolCloudL", "VolCloudR", "PanCloudL", "PanCloudR", "VolThruL", "VolThruR",
            "ReverbL", "ReverbR", "PanPitchL", "PanPitchR", "PitchL", "PitchR", "PanDelayL",
            "PanDelayR", "DelayBoostL", "DelayBoostR", "VolEffektL", "VolEffektR", "Envelope",
            "Scale", "VolOutL", "VolOutR", "VolOut2", "VolOut3", "VolOut4", "VolOut5", "VolOut6",
            "VolOut7", "VolOut8", "VolOut9" };
        // Copying the sheet list and then appending makes the only difference a trailing FileOut.
        // This also shows that undo snapshots include FileOut, which sheets do not.
        std::vector<std::string> undo = sheet;
        undo.push_back("FileOut");
        EXPECT_EQ(Names(form.Save().Members()), sheet);
        EXPECT_EQ(Names(form.Open().Members()), sheet);
        EXPECT_EQ(Names(form.Undo().Members()), undo);
    }

    // Message names are read back through the class info as text, so one table covers properties
    // of many classes without a typed accessor for each. A property a class lacks shows as
    // PropertyText's marker and fails.
    TEST(StandardGraph, NodesCarryTheMessageNamesTheControlsUse)
    {
        TfDSP form;
        struct Case {
            const char* node;
            const char* property;
            const char* name;
        };
        const Case cases[] = {
            { "Cloud", "zmDXMessageUpDateTrigger", "M_CloudTrigger" },
            { "Cloud", "zmDXMessageTableRefresh", "M_CloudTableRefresh" },
            { "Cloud", "zmDXMessageCloudManual2", "M_ValueManual2" },
            { "Cloud", "zmDXMessageGeneratorBirthTime", "M_GeneratorBirthTime" },
            { "Trigger", "zmDXMessageTriggerLeveldB", "M_TriggerLeveldBC" },
            { "Trigger", "zmDXMessageTrigger", "M_CloudTrigger" },
            { "Envelope", "zmDXMessageDecayTime", "M_TimeEnvDecay" },
            { "Envelope", "zmDXMessageOffsetLeveldB", "M_VolumedBEnvOffset" },
            { "Scale", "zmDXMessageMorphTime", "M_MorphTimeScale" },
            { "Scale", "zmDXMessageMorphCommand", "M_MorphCommandScale" },
            { "DCO3", "zmDXMessageControlDepth", "M_ValueDoubleMod3" },
            { "DCO3", "zmDXMessageFrequency", "M_DCOFreq3" },
            { "DCO1", "zmDXMessageMidiKey", "M_DCOMidiKey1" },
            { "DCO4", "zmDXMessageTableRefresh", "M_Refresh" },
            { "ReSampleF2", "zmDXMessageReSample", "M_ValueDoubleReF2" },
            { "PitchR", "zmDXMessageSpeed", "M_ValueDoublePitchR" },
            { "PitchL", "zmDXMessageMorphCommand", "M_MorphCommandPitch" },
            { "DelayBoostL", "zmDXMessageDelayTime", "M_ValueDoubleBoostL" },
            { "DelayBoostR", "zmDXMessageMorphTime", "M_MorphTimeDelay" },
            { "ReverbR", "zmDXRoomSizeMessage", "M_ValueDoubleRevRoomR" },
            { "ReverbL", "zmDXDampMessage", "M_ValueDoubleRevDamp" },
            { "PeakF4", "zmDXMessageGetPeakLeveldB", "M_GET_PeakLeveldBF4" },
            { "PeakCloud", "zmDXMessageGetHoldLeveldB", "M_GET_HoldLeveldBCIn" },
            { "PeakOutR", "zmDXMessageGetPeakLeveldB", "M_GET_PeakLeveldBOutR" },
            { "Peak7", "zmDXMessageGetHoldLeveldB", "M_GET_HoldLeveldBOut7" },
            { "PeakEnv", "zmDXMessageGetPeakLeveldB", "M_GET_PeakLeveldBEnv" },
            { "PeakEffekt", "zmDXMessageGetPeakLeveldB", "M_GET_PeakLeveldBEffOut" },
            { "PeakDry", "zmDXMessageGetHoldLeveldB", "M_GET_HoldLeveldBDryOut" },
            { "VolInR", "zmDXMessageVolumedB", "M_VolumedBInR" },
            { "VolInL", "zmDXMessageGroupVolumedB", "M_GroupVolumedBIn" },
            { "VolFile3", "zmDXMessageGroupVolumedB", "M_GroupVolumedB" },
            { "VolDCO", "zmDXMessageChangeReset", "M_ResetO" },
            { "VolOut5", "zmDXMessageMorphTime", "M_MorphTimeOut" },
            { "VolThruL", "zmDXMessageMorphTime", "M_MorphTime" },
            { "VolCloudR", "zmDXMessageGroup", "M_GroupCR" },
            { "PanFile2", "zmDXMessagePan", "M_PanF2" },
            { "PanCloudR", "zmDXMessagePan", "M_PanVapor" },
            { "PanPitchL", "zmDXMessagePan", "M_ValueDoublePitchPan" },
            { "SwitchL", "zmDXMessageChannel", "M_ValueSwitch" },
            { "Switch6", "zmDXMessageMute", "M_MuteSwitch" },
            { "DirectX", "zmDXMessageGetOverload", "M_DSPOverLoad" },
            { "ASIO", "zmDXMessageGetOverload", "M_DSPOverLoad" },
            { "DirectX", "zmDXMessageGetCPU", "M_GET_DSPCpu" },
            { "ASIO", "zmDXMessageDSPOn", "M_DSPOn" },
        };
        // Each name in the table must exist on the form, because the FindComponent result is
        // dereferenced unchecked.
        for (const Case& c : cases)
            EXPECT_EQ(PropertyText(*form.FindComponent(c.node), c.property), c.name)
                << c.node << "." << c.property;
        // The remaining values are checked through typed accessors: group numbers 1 and 3, the dB
        // ranges of VolDummy and VolFile1, and Peak3's ten hold steps.
        EXPECT_EQ(form.Node<TzmDXTransVol>("VolOutL")->zmDXGroup(), 1);
        EXPECT_EQ(form.Node<TzmDXTransVol>("VolEffektR")->zmDXGroup(), 3);
        EXPECT_EQ(form.Node<TzmDXTransVol>("VolDummy")->zmDXdbRange(), TDXdbRange::dBr48dB);
        EXPECT_EQ(form.Node<TzmDXTransVol>("VolFile1")->zmDXdbRange(), TDXdbRange::dBr60dB);
        EXPECT_EQ(form.Node<TzmDXAnalysePeak>("Peak3")->zmDXHoldSteps(), 10);
    }

} // namespace
} // namespace nd::test
