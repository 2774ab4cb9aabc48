// "NODE.PROPERTY=VALUE": properties reached by name (sub-objects and owned components
// included), values parsed for the property's kind, and errors that list what exists nearby.
#include "app/PropertyAssignment.h"

#include "engine/Component.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransVol.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nd {
namespace {

    // Cloud, DCO1 and VolCloudL at the top; Inner owned by the plain component Group.
    struct Form {
        // Tests ApplyPropertyAssignment on a small tree built by Form: a root owning a cloud, a
        // DCO, a volume and a plain group that owns one more volume. Each case gets a fresh Form
        // and applies one assignment. A passing case checks the path reported and the value read
        // back through the node's getter. A failing case, caught by ErrorOf, checks the parts its
        // message must contain and that no value was altered.
        Form()
        {
            cloud->SetName("Cloud");
            dco->SetName("DCO1");
            vol->SetName("VolCloudL");
            group->SetName("Group");
            inner->SetName("Inner");
        }
        // Declared before the node pointers, so it exists when their initialisers pass &root as
        // owner.
        Component root { nullptr };
        TzmDXTransCloud* cloud = new TzmDXTransCloud(&root);
        TzmDXTransDCO* dco = new TzmDXTransDCO(&root);
        TzmDXTransVol* vol = new TzmDXTransVol(&root);
        Component* group = new Component(&root);
        // Owned by group, not root: the cases reach it both as Group.Inner and as plain Inner.
        TzmDXTransVol* inner = new TzmDXTransVol(group);
    };

    // Only std::invalid_argument is caught; any other exception leaves the test. An assignment
    // that succeeds yields "(no error)", which holds none of the expected mentions, so that case
    // fails.
    std::string ErrorOf(Component& form, const std::string& assignment)
    {
        try {
            ApplyPropertyAssignment(form, assignment);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "(no error)";
    }

    TEST(PropertyAssignment, setsPropertiesByNameIncludingSubObjectsAndOwnedComponents)
    {
        struct Case {
            std::string assignment;
            std::string path;
            std::function<double(const Form&)> read;
            double expected;
        };
        // Node and property names match without regard to case and may be shortened (pdelay,
        // Generators), yet every case expects the path in its full spelling. Spaces around the
        // equals sign and the value are ignored, and enum values are given by name.
        const Case cases[] = {
            { "Cloud.zmDXPDelay.OffSet=0.5", "Cloud.zmDXPDelay.OffSet",
                [](const Form& f) { return f.cloud->zmDXPDelay().OffSet(); }, 0.5 },
            { "cloud.pdelay.offset=0.25", "Cloud.zmDXPDelay.OffSet",
                [](const Form& f) { return f.cloud->zmDXPDelay().OffSet(); }, 0.25 },
            { "Cloud.zmDXPCloud.Depth=30", "Cloud.zmDXPCloud.Depth",
                [](const Form& f) { return f.cloud->zmDXPCloud().Depth(); }, 30.0 },
            { "Cloud.zmDXPCloud.Mode=gcmTriangle", "Cloud.zmDXPCloud.Mode",
                [](const Form& f) { return static_cast<double>(f.cloud->zmDXPCloud().Mode()); },
                static_cast<double>(TDXGranulCloudMode::gcmTriangle) },
            { "Cloud.Generators=4", "Cloud.zmDXGenerators",
                [](const Form& f) { return f.cloud->zmDXGenerators(); }, 4.0 },
            { "DCO1.zmDXDCOType=dcoSaw", "DCO1.zmDXDCOType",
                [](const Form& f) { return static_cast<double>(f.dco->zmDXDCOType()); },
                static_cast<double>(TDXDCOMode::dcoSaw) },
            { "DCO1.zmDXFrequency = 220 ", "DCO1.zmDXFrequency",
                [](const Form& f) { return f.dco->zmDXFrequency(); }, 220.0 },
            { "Group.Inner.zmDXGroup=3", "Group.Inner.zmDXGroup",
                [](const Form& f) { return f.inner->zmDXGroup(); }, 3.0 },
            { "Inner.zmDXGroup=5", "Inner.zmDXGroup",
                [](const Form& f) { return f.inner->zmDXGroup(); }, 5.0 },
        };
        for (const Case& c : cases) {
            Form f;
            const AppliedAssignment applied = ApplyPropertyAssignment(f.root, c.assignment);
            EXPECT_EQ(applied.path, c.path) << c.assignment;
            EXPECT_DOUBLE_EQ(c.read(f), c.expected) << c.assignment;
            // changed is false when the value read back equals the one asked for; result is
            // streamed only to explain a failure.
            EXPECT_FALSE(applied.changed) << c.assignment << " became " << applied.result;
        }
    }

    TEST(PropertyAssignment, reportsAValueTheSetterHeldToItsRange)
    {
        Form f;
        // 9999 is beyond what the setter allows. requested keeps the text as given, result holds
        // the number the setter kept, and changed flags the difference.
        const AppliedAssignment applied
            = ApplyPropertyAssignment(f.root, "Cloud.zmDXGenerators=9999");
        EXPECT_EQ(applied.requested, "9999");
        EXPECT_EQ(applied.result, std::to_string(f.cloud->zmDXGenerators()));
        EXPECT_TRUE(applied.changed);
    }

    TEST(PropertyAssignment, aNumberStoredInSinglePrecisionCountsAsTaken)
    {
        Form f;
        // 0.01 has no exact single-precision form, yet the stored value still counts as the one
        // asked for. 99 is held at the longest overlap and so reports changed.
        EXPECT_FALSE(ApplyPropertyAssignment(f.root, "Cloud.zmDXPOverLap.OffSet=0.01").changed);
        EXPECT_TRUE(ApplyPropertyAssignment(f.root, "Cloud.zmDXPOverLap.OffSet=99").changed)
            << "held at the longest overlap";
    }

    TEST(PropertyAssignment, unknownNamesAndBadValuesAreErrorsListingWhatExistsNearby)
    {
        struct Case {
            std::string assignment;
            std::vector<std::string> mentions;
        };
        // The kinds of help expected are close node names for a misspelt or shortened node, and
        // the node's class with similar or all property names. A sub-property gives its siblings.
        // Values give the type expected or the enum names. Other errors name a read-only property
        // or the form NODE.PROPERTY=VALUE when a part is missing.
        const Case cases[] = {
            { "Clod.zmDXGenerators=2", { "no node named \"Clod\"", "Cloud" } },
            { "VolCloud.zmDXVolumedB=2", { "VolCloudL" } },
            { "Xyzzy.zmDXGenerators=2", { "\"Xyzzy\"", "no node has a similar name" } },
            { "Cloud.zmDXGenrators=2",
                { "\"Cloud\" (TzmDXTransCloud) has no property", "zmDXGenerators" } },
            { "Cloud.zmDXPDelay.Foo=1", { "zmDXPDelay.OffSet", "zmDXPDelay.CloudDepth" } },
            { "Cloud.PDelay.Ofset=1", { "similar properties: zmDXPDelay.OffSet" } },
            { "Cloud.Qwertyuiopasdf=1", { "its properties:", "zmDXPDelay.*", "zmDXGenerators" } },
            { "Cloud.zmDXGenerators=many", { "Cloud.zmDXGenerators", "not an integer: many" } },
            { "Cloud.zmDXPDelay.OffSet=inf", { "Cloud.zmDXPDelay.OffSet", "not a number" } },
            { "DCO1.zmDXDCOType=square", { "DCO1.zmDXDCOType", "one of:", "dcoSaw" } },
            { "DCO1.zmDXDCOType=99", { "no value 99", "dcoSin" } },
            { "Cloud.zmDXIsManualEnabled=true", { "Cloud.zmDXIsManualEnabled is read-only" } },
            { "Cloud.zmDXGenerators", { "NODE.PROPERTY=VALUE" } },
            { "Cloud=3", { "NODE.PROPERTY" } },
        };
        for (const Case& c : cases) {
            Form f;
            const std::string error = ErrorOf(f.root, c.assignment);
            for (const std::string& m : c.mentions)
                EXPECT_NE(error.find(m), std::string::npos)
                    << c.assignment << " gave: " << error << "\nmissing: " << m;
            // A fresh Form has one generator, so any other count means a failed assignment still
            // wrote something. The DCO type is compared with that of another fresh Form.
            EXPECT_EQ(f.cloud->zmDXGenerators(), 1) << c.assignment << " changed a value";
            EXPECT_EQ(f.dco->zmDXDCOType(), Form().dco->zmDXDCOType()) << c.assignment;
        }
    }

} // namespace
} // namespace nd
