// The filter, level, clip, merge and pan node classes are found by name with their published
// properties, so sheets, the dump and "--set" can reach them.
#include "nodes/NodeClasses.h"

#include "engine/ClassInfo.h"
#include "engine/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nd {
namespace {

    // One case per class: the name the registry must know, and the property names that
    // FindProperty must resolve, a dotted name such as "zmDXMessagerLink.Messager" included
    // exactly as written.
    struct ClassCase {
        const char* className;
        std::vector<const char*> properties;
    };

    class LevelNodeClass : public ::testing::TestWithParam<ClassCase> { };

    TEST_P(LevelNodeClass, isRegisteredCreatableAndPublishesItsProperties)
    {
        // The cases share no fixture, so each one registers the classes itself; registration
        // therefore runs many times in one test process.
        RegisterNodeClasses();
        const ClassCase& c = GetParam();
        const ClassInfo* info = ClassRegistry::Find(c.className);
        // ASSERT ends the case on an unknown name, so neither the property loop nor create ever
        // works through a null info.
        ASSERT_NE(info, nullptr);
        // A missing property is reported under its own name without ending the case, so one run
        // lists every absent name.
        for (const char* name : c.properties)
            EXPECT_NE(info->FindProperty(name), nullptr) << name;
        // The created node gets this form as its owner and is never deleted by the test itself.
        Component form(nullptr);
        // create is tested as a boolean first, so a class registered without a factory fails here
        // instead of calling an empty function.
        ASSERT_TRUE(info->create);
        Component* node = info->create(&form);
        // The object the factory builds must report the same class name it is registered under.
        EXPECT_EQ(node->ClassName(), c.className);
    }

    // Each of the eight rows below becomes its own instance of the test above.
    INSTANTIATE_TEST_SUITE_P(Classes, LevelNodeClass,
        ::testing::Values(ClassCase { "TzmDXTransIIR",
                              { "zmDXFrequency", "zmDXQ", "zmDXIIRMode", "zmDXMessageFrequency",
                                  "zmDXMessageQ", "zmDXInputList", "zmDXMessagerLink.Messager" } },
            ClassCase { "TzmDXTransVol",
                { "zmDXVolume", "zmDXVolumedB", "zmDXdbRange", "zmDXGroup", "zmDXMessageVolumedB",
                    "zmDXMessageGroupVolumedB", "zmDXMessageGroup", "zmDXMessageGroupReset",
                    "zmDXMessageChangeReset", "zmDXMorphTime", "zmDXMessageMorphTime",
                    "zmDXMessageMorphCommand", "zmDXMessagerLink.Messager" } },
            ClassCase { "TzmDXTransClip",
                { "zmDXClipTop", "zmDXClipBottom", "zmDXClipTopdB", "zmDXClipBottomdB",
                    "zmDXdB0Level" } },
            ClassCase { "TzmDXTransAdd", { "zmDXInputList" } },
            ClassCase { "TzmDXTransMult", { "zmDXInputList" } },
            ClassCase { "TzmDXTransSwitch",
                { "zmDXChannel", "zmDXMute", "zmDXMessageChannel", "zmDXMessageMute",
                    "zmDXMessagerLink.Messager" } },
            ClassCase { "TzmDXTransPanOut",
                { "zmDXPan", "zmDXMessagePan", "zmDXMorphTime", "zmDXMessageMorphTime",
                    "zmDXMessagerLink.Messager" } },
            ClassCase { "TzmDXTransPanIn", { "zmDXPan", "zmDXMessagePan", "zmDXInputList" } }));

    // Both nodes are set only through the registry's property table, by name and from text, as
    // sheets and "--set" reach them, never through their typed setters.
    TEST(LevelNodeClass, theFilterModeAndTheRangeAreSetByName)
    {
        RegisterNodeClasses();
        Component form(nullptr);
        const ClassInfo* iir = ClassRegistry::Find("TzmDXTransIIR");
        Component* filter = iir->create(&form);
        const PropertyInfo* mode = iir->FindProperty("zmDXIIRMode");
        // The enum value is parsed from its text name and printed back, so parse and print must
        // round-trip "iirHighpass".
        mode->set(*filter, ParsePropertyValue(*mode, "iirHighpass"));
        EXPECT_EQ(PropertyValueText(*mode, mode->get(*filter)), "iirHighpass");

        const ClassInfo* vol = ClassRegistry::Find("TzmDXTransVol");
        Component* level = vol->create(&form);
        const PropertyInfo* range = vol->FindProperty("zmDXdbRange");
        // The range is chosen before the level is written, and the expected raw volume below holds
        // for the "dBr90dB" range.
        range->set(*level, ParsePropertyValue(*range, "dBr90dB"));
        // -6 dB goes in as a plain double, and the raw volume reads back as an int64: 32767 ×
        // 10^(−6/20) ≈ 16422.4, which matches the expected 16422.
        vol->FindProperty("zmDXVolumedB")->set(*level, -6.0);
        EXPECT_EQ(
            vol->FindProperty("zmDXVolume")->get(*level), PropertyValue { std::int64_t { 16422 } })
            << "-6 dB on the 16-bit scale";
    }

} // namespace
} // namespace nd
