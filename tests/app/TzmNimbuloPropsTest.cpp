// The options object: its published options, their initial values and its registration.
#include "app/TzmNimbuloProps.h"

#include "app/ProgramClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace nd {
namespace {

    // Looks the option up by name in the class info and renders its current value as text through
    // the property's getter. A name that is not published yields the marker "(not published)"
    // instead of a null dereference, so a missing option fails the comparison with a readable
    // value.
    std::string ValueText(const Component& c, const char* name)
    {
        const PropertyInfo* p = c.GetClassInfo().FindProperty(name);
        return p ? PropertyValueText(*p, p->get(c)) : "(not published)";
    }

    // Each row pairs an option name with the exact text its value must render as right after
    // construction. The name is streamed into the failure message, so a mismatch points at its
    // row.
    TEST(TzmNimbuloProps, optionsStartWithTheirInitialValues)
    {
        const TzmNimbuloProps opt(nullptr);
        struct Case {
            const char* name;
            const char* initial;
        };
        const Case cases[] = {
            { "zmFirstStart", "true" },
            { "zmStartCount", "0" },
            { "zmLoadLimiter", "true" },
            { "zmLoadMidi", "false" },
            { "zmMidiDeviceIn", "-2" },
            { "zmMidiDeviceOut", "-2" },
            { "zmMIDIIncDec", "true" },
            { "zmBackgroundStyle", "3" },
            { "zmBackgroundColor", "0" },
            { "zmInterfaceFontName", "Small Fonts" },
            { "zmInterfaceScale", "100" },
            { "zmInterfaceWidth", "2147483647" },
            { "zmInterfaceHeight", "2147483647" },
            { "zmRecordChannels", "2" },
            { "zmAppendMode", "true" },
            { "zmWAVPaths", "" },
            { "zmLoadListRunBack", "false" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(ValueText(opt, c.name), c.initial) << c.name;
    }

    // Only the class's own property list is checked here. Every entry must have a setter and must
    // start with "zm", which rfind at position 0 tests as a prefix. Names must also be unique: the
    // set of names must be as large as the list.
    TEST(TzmNimbuloProps, publishesEachOptionOnceWithASetter)
    {
        const auto& own = TzmNimbuloProps::StaticClassInfo().properties;
        std::set<std::string> names;
        for (const PropertyInfo& p : own) {
            EXPECT_TRUE(p.set) << p.name;
            EXPECT_EQ(p.name.rfind("zm", 0), 0u) << p.name;
            names.insert(p.name);
        }
        EXPECT_EQ(names.size(), own.size());
        EXPECT_EQ(own.size(), 49u); // the MIDI ports by name as well as by number
    }

    // RegisterProgramClasses has to run before the lookup, since the registry finds the class by
    // its name string only after registration. Creating through the registry must yield the
    // options class itself, which dynamic_cast confirms.
    TEST(TzmNimbuloProps, isBuiltByClassNameOnceTheProgramClassesAreRegistered)
    {
        RegisterProgramClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmNimbuloProps");
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->create);
        // The unique_ptr owns what create returns, so the object is destroyed when the test ends.
        std::unique_ptr<Component> opt(info->create(nullptr));
        EXPECT_NE(dynamic_cast<TzmNimbuloProps*>(opt.get()), nullptr);
    }

} // namespace
} // namespace nd
