/*
 * Tests the three engine list classes, load, save and undo, through one table of variants. For
 * each class, joining, leaving or destroying a member clears the cached position sums of the
 * designer on the same form, while renaming the stream leaves the cache alone. A second test finds
 * each class's published properties by name through the class registry, sets them from text and
 * reads them back as text.
 */
#include "engine/ClassInfo.h"
#include "engine/EngineClasses.h"
#include "engine/TzmDXDesigner.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXUndo.h"

#include "engine/SheetTestComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace nd::test {
namespace {

    // A designer whose cached position sums a test can set.
    class PrimedDesigner : public TzmDXDesigner {
    public:
        using TzmDXDesigner::TzmDXDesigner;
        // Gives the cache a value, so a test can see whether a later membership change cleared it.
        void Prime() { positionSums_ = 1; }
    };

    // Each variant creates its list and joins a stream link to it through the setter of its own
    // class. Passing nullptr to join takes the member out again.
    struct Variant {
        const char* name;
        std::function<TzmWStreamList*(Component* form)> create;
        std::function<void(TzmStreamLink&, TzmWStreamList*)> join;
    };

    const Variant kVariants[] = {
        { "TzmDXStreamLoad", [](Component* f) { return new TzmDXStreamLoad(f); },
            [](TzmStreamLink& l, TzmWStreamList* list) {
                // The cast matches the class made by the create function of the same row.
                l.SetzmStreamLoad(static_cast<TzmDXStreamLoad*>(list));
            } },
        { "TzmDXStreamSave", [](Component* f) { return new TzmDXStreamSave(f); },
            [](TzmStreamLink& l, TzmWStreamList* list) {
                l.SetzmStreamSave(static_cast<TzmDXStreamSave*>(list));
            } },
        { "TzmDXUndo", [](Component* f) { return new TzmDXUndo(f); },
            [](TzmStreamLink& l, TzmWStreamList* list) {
                l.SetzmUndo(static_cast<TzmDXUndo*>(list));
            } },
    };

} // namespace

TEST(StreamListClasses, engineVariantsRedrawTheFormsDesignersWhenAMemberJoinsOrLeaves)
{
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.name);
        Component form(nullptr);
        auto* designer = new PrimedDesigner(&form);
        TzmWStreamList* list = v.create(&form);
        auto* member = new TzmTestComponent(&form, "A");

        designer->Prime();
        v.join(member->zmStreamLink(), list);
        EXPECT_FALSE(designer->HasCachedPositionSums()) << "joining";
        EXPECT_EQ(list->Members().size(), 1u);

        designer->Prime();
        v.join(member->zmStreamLink(), nullptr);
        EXPECT_FALSE(designer->HasCachedPositionSums()) << "leaving";

        v.join(member->zmStreamLink(), list);
        designer->Prime();
        // Destroying a member must take it off the list and clear the cache, just as leaving does.
        delete member;
        EXPECT_FALSE(designer->HasCachedPositionSums()) << "destroyed";
        EXPECT_TRUE(list->Members().empty());

        designer->Prime();
        list->SetzmStreamName("Sheet"); // not a membership change
        EXPECT_TRUE(designer->HasCachedPositionSums());
    }
}

TEST(StreamListClasses, publishedPropertiesAreReachableByName)
{
    // Fills the registry so that Find can resolve the class names used below.
    RegisterEngineClasses();
    struct Case {
        const char* className;
        const char* property;
        const char* set; // null: read only
        const char* expected;
    };
    // Where the expected value differs from the one set, the property does not keep it:
    // zmUnKnownObjects and zmUndoAvail both still read 0.
    const Case cases[] = {
        { "TzmDXStreamLoad", "zmDXAbout", nullptr, kLibraryBanner },
        { "TzmDXStreamLoad", "zmStreamIdentify", "Nimbulo-Dovo 3.12 FILE",
            "Nimbulo-Dovo 3.12 FILE" },
        { "TzmDXStreamLoad", "zmEventIdentify", "Nimbulo-Dovo 3.12 EVENT",
            "Nimbulo-Dovo 3.12 EVENT" },
        { "TzmDXStreamLoad", "zmStreamName", "Nimbulo-Sheet", "Nimbulo-Sheet" },
        { "TzmDXStreamLoad", "zmUnKnownObjects", "5", "0" },
        { "TzmDXStreamLoad", "zmAlternativePath", "/a;/b", "/a;/b" },
        { "TzmDXStreamLoad", "zmFileName", "", "" },
        { "TzmDXStreamLoad", "zmResourceName", "NEWRESET", "NEWRESET" },
        { "TzmDXStreamLoad", "zmResourceType", "NBX", "NBX" },
        { "TzmDXStreamSave", "zmDXAbout", nullptr, kLibraryBanner },
        { "TzmDXStreamSave", "zmFileName", "Untitled", "Untitled" },
        { "TzmDXStreamSave", "zmModified", "true", "true" },
        { "TzmDXUndo", "zmDXAbout", nullptr, kLibraryBanner },
        { "TzmDXUndo", "zmUndoSteps", "129", "129" },
        { "TzmDXUndo", "zmUndoAvail", "1", "0" }, // nothing to jump to
        { "TzmDXUndo", "zmUndoInterval", "1000", "1000" },
        { "TzmDXUndo", "zmEnabled", "false", "false" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.property);
        const ClassInfo* info = ClassRegistry::Find(c.className);
        ASSERT_NE(info, nullptr);
        const PropertyInfo* p = info->FindProperty(c.property);
        ASSERT_NE(p, nullptr);
        Component form(nullptr);
        // Each case gets a fresh instance made through the class info, so one row's setting cannot
        // affect another.
        Component* list = info->create(&form);
        if (c.set)
            p->set(*list, ParsePropertyValue(*p, c.set));
        EXPECT_EQ(PropertyValueText(*p, p->get(*list)), c.expected);
    }
}

} // namespace nd::test
