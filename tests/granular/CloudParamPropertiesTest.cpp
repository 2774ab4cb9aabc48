// The sets' properties reached by name through the run-time description of the node that owns
// them, as sheets, the dump and "--set" reach them.
#include "granular/CloudParamProperties.h"
#include "engine/TzmDXTrans.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A node that owns one parameter set and a cloud modulator, as the cloud does.
    class TwoSetNode : public TzmDXTrans {
        // Both overloads exist so the accessor lambdas below, which take auto&, find a match
        // whether they are handed the node as const or not.
        ND_COMPONENT_CLASS
    public:
        using TzmDXTrans::TzmDXTrans;
        TzmDXTransCloudParam2& zmDXPPan() { return pan_; }
        const TzmDXTransCloudParam2& zmDXPPan() const { return pan_; }
        TzmDXTransCloudParam1& zmDXPCloud() { return cloud_; }
        const TzmDXTransCloudParam1& zmDXPCloud() const { return cloud_; }

    private:
        TzmDXTransCloudParam2 pan_ { *this };
        TzmDXTransCloudParam1 cloud_ { *this };
    };

    const ClassInfo& TwoSetNode::StaticClassInfo()
    {
        // The description is built once, on the first call, by a function-local static initialised
        // from an immediately invoked lambda, and every later call returns that same object.
        static const ClassInfo info = [] {
            // Passing the base's description makes this one an extension of TzmDXTrans's, so the
            // node's own properties sit beside the set ones.
            ClassInfoBuilder<TwoSetNode> b("TwoSetNode", &TzmDXTrans::StaticClassInfo());
            // Each set's properties are published under the given prefix and a dot, such as
            // zmDXPPan.Depth, and reach the set through the accessor lambda.
            AddCloudParam2Properties(
                b, "zmDXPPan", [](auto& node) -> auto& { return node.zmDXPPan(); });
            AddCloudParam1Properties(
                b, "zmDXPCloud", [](auto& node) -> auto& { return node.zmDXPCloud(); });
            return b.Build();
        }();
        return info;
    }

    TEST(CloudParamProperties, EverySetPropertyIsReachableByItsDottedName)
    {
        Component form(nullptr);
        auto* node = new TwoSetNode(&form);
        const ClassInfo& info = node->GetClassInfo();
        // ASSERT_NE inside a lambda that returns void ends only the lambda, so a missing name is
        // reported and the later checks still run.
        const auto set = [&](const char* name, const char* text) {
            const PropertyInfo* p = info.FindProperty(name);
            ASSERT_NE(p, nullptr) << name;
            p->set(*node, ParsePropertyValue(*p, text));
        };
        // A missing property reads as the text missing, so the comparison fails with a readable
        // value instead of dereferencing null.
        const auto get = [&](const char* name) {
            const PropertyInfo* p = info.FindProperty(name);
            return p ? PropertyValueText(*p, p->get(*node)) : std::string("missing");
        };

        set("zmDXPPan.OffSet", "90");
        set("zmDXPPan.Depth", "20");
        set("zmDXPPan.Speed", "0");
        set("zmDXPPan.GeneratorPhase", "0.7");
        set("zmDXPPan.LogMod", "-20");
        set("zmDXPPan.Mode", "gcmManualDn2");
        set("zmDXPPan.CloudDepth", "3");
        set("zmDXPPan.CloudPhase", "-0.25");
        set("zmDXPPan.MessageOffset", "M_PanOffset");
        set("zmDXPCloud.Depth", "100");
        set("zmDXPCloud.MessageSpeed", "M_ValueDoubleCloudSpeed");

        // The parsed values pass through the setters' clamps. Speed 0 is stored as 0.01 and
        // GeneratorPhase 0.7 as 0.5, and the rest are stored as written.
        EXPECT_EQ(node->zmDXPPan().OffSet(), 90.0);
        EXPECT_EQ(node->zmDXPPan().Depth(), 20.0);
        EXPECT_EQ(node->zmDXPPan().Speed(), 0.01);
        EXPECT_EQ(node->zmDXPPan().GeneratorPhase(), 0.5);
        EXPECT_EQ(node->zmDXPPan().LogMod(), -20);
        EXPECT_EQ(node->zmDXPPan().Mode(), TDXGranulCloudMode::gcmManualDn2);
        EXPECT_EQ(node->zmDXPPan().CloudDepth(), 3.0);
        EXPECT_EQ(node->zmDXPPan().CloudPhase(), -0.25);
        EXPECT_EQ(node->zmDXPPan().MessageOffset(), "M_PanOffset");
        EXPECT_EQ(node->zmDXPCloud().Depth(), 100.0);
        EXPECT_EQ(node->zmDXPCloud().MessageSpeed(), "M_ValueDoubleCloudSpeed");

        // Reading back formats the stored value, so Speed prints 0.01. Message names that were
        // never set read M_No, their default.
        EXPECT_EQ(get("zmDXPPan.Mode"), "gcmManualDn2");
        EXPECT_EQ(get("zmDXPPan.Speed"), "0.01");
        EXPECT_EQ(get("zmDXPPan.MessageCloudDepth"), "M_No");
        EXPECT_EQ(get("zmDXPCloud.MessageGeneratorPhase"), "M_No");
        // The cloud modulator has no offset.
        EXPECT_EQ(info.FindProperty("zmDXPCloud.OffSet"), nullptr);
    }

    TEST(CloudParamProperties, PublishesEachSetPropertyOnce)
    {
        const ClassInfo& info = TwoSetNode::StaticClassInfo();
        int panProperties = 0, cloudProperties = 0;
        // Counting by prefix over the whole description means a property registered twice would
        // raise the count.
        for (const PropertyInfo& p : info.properties) {
            panProperties += p.name.starts_with("zmDXPPan.");
            cloudProperties += p.name.starts_with("zmDXPCloud.");
        }
        // Fifteen is the eight stored values plus the seven message names the set reports in its
        // defaults test. The modulator has nine, because it lacks the offset and the two cloud
        // fields.
        EXPECT_EQ(panProperties, 15);
        EXPECT_EQ(cloudProperties, 9);
    }

} // namespace
} // namespace nd::test
