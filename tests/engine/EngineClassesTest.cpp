/*
 * Checks that RegisterEngineClasses makes each engine class creatable by name through
 * ClassRegistry, with its published properties. It also checks that property setters accept parsed
 * text, including a messager looked up by component name. Further tests cover TzmDXDesigner
 * staying idle after its form loads, and being reset only by wiring changes on its own form.
 * DrawnDesigner presets positionSums_ so that a reset shows up as HasCachedPositionSums turning
 * false.
 */
#include "engine/EngineClasses.h"

#include "engine/DesignerRegistry.h"
#include "engine/TzmDXDesigner.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXMsgCount.h"
#include "engine/TzmDXTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace nd::test {
namespace {

    // A designer whose wiring counts as drawn, so a reset can be seen.
    class DrawnDesigner : public TzmDXDesigner {
    public:
        explicit DrawnDesigner(Component* owner)
            : TzmDXDesigner(owner)
        {
            positionSums_ = 42;
        }
    };

    TEST(EngineClasses, everyRegisteredClassIsCreatedByNameWithItsPublishedProperties)
    {
        RegisterEngineClasses();
        struct Case {
            const char* className;
            std::vector<const char*> properties;
        };
        const Case cases[] = {
            { "TzmDXMessager", { "zmDXBroadCast", "zmDXDebugTimerMessages" } },
            { "TzmDXTimer", { "zmDXEnabled", "zmDXInterval", "zmDXPriority", "zmDXThreadRun" } },
            { "TzmDXMsgCount",
                { "zmDXEnabled", "zmDXLoop", "zmDXCount", "zmDXStop", "zmDXMessageCount",
                    "zmDXMessageTrigger", "zmDXMessagerLink.SendChannel" } },
            { "TzmDXDesigner",
                { "zmDXShow", "zmDXRealTimeOnly", "zmDXShowStream", "zmDXShowTangle" } },
        };
        Component form(nullptr);
        for (const Case& c : cases) {
            const ClassInfo* info = ClassRegistry::Find(c.className);
            ASSERT_NE(info, nullptr) << c.className;
            ASSERT_TRUE(info->create) << c.className;
            std::unique_ptr<Component> made(info->create(&form));
            EXPECT_EQ(made->ClassName(), c.className);
            // Every class is expected to publish zmDXAbout besides the properties listed in its
            // row.
            EXPECT_NE(info->FindProperty("zmDXAbout"), nullptr);
            for (const char* p : c.properties)
                EXPECT_NE(info->FindProperty(p), nullptr) << c.className << "." << p;
        }
    }

    TEST(EngineClasses, propertiesAreReachableByNameThroughTheirSetters)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        hub->SetName("GrafikMessager");
        auto* timer = new TzmDXTimer(&form);
        const ClassInfo& info = timer->GetClassInfo();
        // Each property is set by parsing its text with ParsePropertyValue and passing the result
        // to that property's setter.
        auto set = [&](const char* name, const char* text) {
            const PropertyInfo* p = info.FindProperty(name);
            p->set(*timer, ParsePropertyValue(*p, text));
        };

        set("zmDXPriority", "tpHigher");
        set("zmDXInterval", "25");
        set("zmDXMessagerLink.Messager", "grafikmessager");
        set("zmDXMessagerLink.SendChannel", "GRAFIK");

        EXPECT_EQ(timer->zmDXPriority(), TThreadPriority::tpHigher);
        EXPECT_EQ(timer->zmDXInterval(), 25u);
        // The lowercase name "grafikmessager" resolved to the hub named GrafikMessager, and
        // binding it also made the timer a member of the hub.
        EXPECT_EQ(timer->zmDXMessagerLink().Messager(), hub);
        EXPECT_TRUE(hub->HasMember(timer));
        const PropertyInfo* messager = info.FindProperty("zmDXMessagerLink.Messager");
        // Reading the property back gives the hub's own spelling, not the text that was set.
        EXPECT_EQ(PropertyValueText(*messager, messager->get(*timer)), "GrafikMessager");
        EXPECT_EQ(timer->zmDXMessagerLink().SendChannel(), "GRAFIK");
        // An unknown hub name throws and leaves the previous binding in place, while an empty name
        // unbinds.
        EXPECT_THROW(set("zmDXMessagerLink.Messager", "NoSuchHub"), std::invalid_argument);
        EXPECT_EQ(timer->zmDXMessagerLink().Messager(), hub);
        set("zmDXMessagerLink.Messager", "");
        EXPECT_EQ(timer->zmDXMessagerLink().Messager(), nullptr);
    }

    TEST(TzmDXDesigner, staysIdleAfterLoading)
    {
        Component form(nullptr);
        auto* designer = new TzmDXDesigner(&form);
        form.BeginLoading();

        // Between BeginLoading and Loaded nothing else happens, so the checked state is what
        // loading leaves: disabled, no thread, every show flag on, and not real-time only.
        form.Loaded();

        EXPECT_FALSE(designer->zmDXEnabled());
        EXPECT_FALSE(designer->zmDXThreadRun());
        EXPECT_TRUE(
            designer->zmDXShow() && designer->zmDXShowStream() && designer->zmDXShowTangle());
        EXPECT_FALSE(designer->zmDXRealTimeOnly());
    }

    TEST(TzmDXDesigner, wiringChangesOnTheFormResetItsDesignersOnly)
    {
        Component form(nullptr);
        Component otherForm(nullptr);
        auto* designer = new DrawnDesigner(&form);
        auto* elsewhere = new DrawnDesigner(&otherForm);
        auto* hub = new TzmDXMessager(&form);
        auto* member = new TzmDXMsgCount(&form);

        // Joining the hub on form resets designer, while elsewhere on otherForm keeps its cached
        // sums until ResetDesignersOf is called for its form.
        member->zmDXMessagerLink().SetMessager(hub);

        EXPECT_FALSE(designer->HasCachedPositionSums());
        EXPECT_TRUE(elsewhere->HasCachedPositionSums());
        ResetDesignersOf(&otherForm);
        EXPECT_FALSE(elsewhere->HasCachedPositionSums());
        // The test only requires that a null form be accepted.
        ResetDesignersOf(nullptr);
    }

} // namespace
} // namespace nd::test
