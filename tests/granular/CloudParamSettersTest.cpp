// The parameter sets' properties: clamps, the change protocol, announcements, messages, reset,
// randomisation and the two questions the editors ask.
#include "CloudParamKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nd::test {
namespace {

    using enum TDXGranulCloudMode;
    using Events = std::vector<std::string>;

    // One row of the clamp table holds a setter and a getter for one property, the value handed
    // in, and the value the set must then hold. The name labels any failure.
    struct ClampCase {
        const char* name;
        std::function<void(TzmDXTransCloudParam2&, double)> set;
        std::function<double(const TzmDXTransCloudParam2&)> get;
        double value;
        double stored;
    };

    class SetterClamp : public testing::TestWithParam<ClampCase> { };

    // Each case builds a fresh kit, so the stored value is compared on a set that started at its
    // defaults.
    TEST_P(SetterClamp, StoresTheValueHeldToItsRange)
    {
        const ClampCase& c = GetParam();
        CloudParamKit kit;
        c.set(kit.set, c.value);
        EXPECT_EQ(c.get(kit.set), c.stored) << c.name;
    }

    // Captureless lambdas converted into the std::function fields let each table row choose which
    // property it exercises.
    const auto kDepth = [](TzmDXTransCloudParam2& p, double v) { p.SetDepth(v); };
    const auto kGetDepth = [](const TzmDXTransCloudParam2& p) { return p.Depth(); };
    const auto kSpeed = [](TzmDXTransCloudParam2& p, double v) { p.SetSpeed(v); };
    const auto kGetSpeed = [](const TzmDXTransCloudParam2& p) { return p.Speed(); };
    const auto kPhase = [](TzmDXTransCloudParam2& p, double v) { p.SetGeneratorPhase(v); };
    const auto kGetPhase = [](const TzmDXTransCloudParam2& p) { return p.GeneratorPhase(); };
    const auto kOffset = [](TzmDXTransCloudParam2& p, double v) { p.SetOffSet(v); };
    const auto kGetOffset = [](const TzmDXTransCloudParam2& p) { return p.OffSet(); };
    const auto kCloudDepth = [](TzmDXTransCloudParam2& p, double v) { p.SetCloudDepth(v); };
    const auto kGetCloudDepth = [](const TzmDXTransCloudParam2& p) { return p.CloudDepth(); };
    const auto kCloudPhase = [](TzmDXTransCloudParam2& p, double v) { p.SetCloudPhase(v); };
    const auto kGetCloudPhase = [](const TzmDXTransCloudParam2& p) { return p.CloudPhase(); };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();

    // Speed is held to 0.01..20, and a NaN or infinite speed ends at 0.2, which is also the
    // starting speed. Both phases are held to -0.5..0.5. Depth and cloud depth cannot go below 0,
    // but depth keeps 1e6. Offset takes negatives, but -inf gives 0.
    INSTANTIATE_TEST_SUITE_P(Properties, SetterClamp,
        testing::Values(ClampCase { "speed 0", kSpeed, kGetSpeed, 0.0, 0.01 },
            ClampCase { "speed 25", kSpeed, kGetSpeed, 25.0, 20.0 },
            ClampCase { "speed 3", kSpeed, kGetSpeed, 3.0, 3.0 },
            ClampCase { "speed NaN", kSpeed, kGetSpeed, kNaN, 0.2 },
            ClampCase { "speed inf", kSpeed, kGetSpeed, kInf, 0.2 },
            ClampCase { "phase 0.7", kPhase, kGetPhase, 0.7, 0.5 },
            ClampCase { "phase -0.9", kPhase, kGetPhase, -0.9, -0.5 },
            ClampCase { "depth -1", kDepth, kGetDepth, -1.0, 0.0 },
            ClampCase { "depth 1e6", kDepth, kGetDepth, 1e6, 1e6 },
            ClampCase { "depth NaN", kDepth, kGetDepth, kNaN, 0.0 },
            ClampCase { "offset -3", kOffset, kGetOffset, -3.0, -3.0 },
            ClampCase { "offset -inf", kOffset, kGetOffset, -kInf, 0.0 },
            ClampCase { "cloud depth -2", kCloudDepth, kGetCloudDepth, -2.0, 0.0 },
            ClampCase { "cloud phase 0.6", kCloudPhase, kGetCloudPhase, 0.6, 0.5 },
            ClampCase { "cloud phase -0.25", kCloudPhase, kGetCloudPhase, -0.25, -0.25 }));

    TEST(CloudParamSet, StartsWithItsDefaults)
    {
        CloudParamKit kit;
        const TzmDXTransCloudParam2& p = kit.set;
        EXPECT_EQ(p.Mode(), gcmSin);
        EXPECT_EQ(p.Depth(), 0.0);
        EXPECT_EQ(p.Speed(), 0.2);
        EXPECT_EQ(p.GeneratorPhase(), 0.0);
        EXPECT_EQ(p.LogMod(), 0);
        EXPECT_EQ(p.OffSet(), 0.0);
        EXPECT_EQ(p.CloudDepth(), 0.0);
        EXPECT_EQ(p.CloudPhase(), 0.0);
        // The glided speed starts equal to Speed, so nothing is gliding before any property
        // changes.
        EXPECT_EQ(p.GlidedSpeed(), 0.2);
        // M_No as a message name means the property neither announces nor listens, as the M_No
        // test below shows.
        for (const std::string& name :
            { p.MessageDepth(), p.MessageSpeed(), p.MessageGeneratorPhase(), p.MessageMode(),
                p.MessageOffset(), p.MessageCloudDepth(), p.MessageCloudPhase() })
            EXPECT_EQ(name, "M_No");
    }

    TEST(CloudParamSet, AChangeFiresBeforeAndAfterAndAnUnchangedValueNothing)
    {
        CloudParamKit kit;
        // A stored change fires before and then after, once each.
        kit.set.SetDepth(5.0);
        EXPECT_EQ(kit.events, (Events { "before", "after" }));
        // Setting the stored value again fires nothing. The same holds for a value the clamp turns
        // into the stored one. So 5 repeated, -4 held to the 0.01 that speed 0 already gave, and 7
        // repeated add nothing: three changes, six events.
        kit.set.SetDepth(5.0);
        kit.set.SetSpeed(0.0);
        kit.set.SetSpeed(-4.0); // held to the same 0.01
        kit.set.SetLogMod(7);
        kit.set.SetLogMod(7);
        EXPECT_EQ(kit.events, (Events { "before", "after", "before", "after", "before", "after" }));
    }

    TEST(CloudParamSet, TheBeforeEventSeesTheOldValueAndTheAfterEventTheNew)
    {
        CloudParamKit kit;
        double seenBefore = -1.0, seenAfter = -1.0;
        // These handlers replace the kit's logging ones, so only the speeds seen are recorded.
        kit.set.OnChangeBevore = [&](TzmDXTransCloudParam1& p) { seenBefore = p.Speed(); };
        kit.set.OnChangeAfter = [&](TzmDXTransCloudParam1& p) { seenAfter = p.Speed(); };
        kit.set.SetSpeed(3.0);
        // The before event runs while Speed still holds the old 0.2. The after event runs once 3.0
        // is stored.
        EXPECT_EQ(seenBefore, 0.2);
        EXPECT_EQ(seenAfter, 3.0);
    }

    TEST(CloudParamSet, AnnouncesStoredValuesUnderItsMessageNamesButNotTheCurve)
    {
        CloudParamKit kit;
        TzmDXTransCloudParam2& p = kit.set;
        p.SetMessageDepth("M_D");
        p.SetMessageSpeed("M_S");
        p.SetMessageGeneratorPhase("M_GP");
        p.SetMessageMode("M_M");
        p.SetMessageOffset("M_O");
        p.SetMessageCloudDepth("M_CD");
        p.SetMessageCloudPhase("M_CP");
        p.SetDepth(-2.0); // unchanged after the clamp: nothing
        p.SetDepth(2.5);
        p.SetSpeed(100.0);
        p.SetGeneratorPhase(0.25);
        p.SetMode(gcmRect);
        p.SetLogMod(40);
        p.SetOffSet(-7.0);
        p.SetCloudDepth(1.5);
        p.SetCloudPhase(0.9);
        // Announcements carry the stored, clamped value, so speed 100 goes out as 20 and cloud
        // phase 0.9 as 0.5. The mode goes out in the integer field, gcmRect as 4. LogMod has no
        // message name and sends nothing.
        EXPECT_EQ(kit.announced,
            (std::vector<Announcement> { { "M_D", 2.5, 0 }, { "M_S", 20.0, 0 }, { "M_GP", 0.25, 0 },
                { "M_M", 0.0, 4 }, { "M_O", -7.0, 0 }, { "M_CD", 1.5, 0 }, { "M_CP", 0.5, 0 } }));
    }

    TEST(CloudParamSet, WithMessageNamesMNoNeitherSendsNorReacts)
    {
        CloudParamKit kit;
        // With every message name at its default, none of these changes is announced.
        kit.set.SetDepth(2.0);
        kit.set.SetOffSet(2.0);
        kit.set.SetMode(gcmTriangle);
        EXPECT_TRUE(kit.announced.empty());

        TDXMsg msg = MakeMsg("M_No");
        msg.DblValue = 9.0;
        msg.IntValue = 3;
        // A message named M_No is not taken as any property's message, so depth, offset and mode
        // keep their values.
        kit.set.MessageReceive(nullptr, msg);
        EXPECT_EQ(kit.set.Depth(), 2.0);
        EXPECT_EQ(kit.set.OffSet(), 2.0);
        EXPECT_EQ(kit.set.Mode(), gcmTriangle);
    }

    TEST(CloudParamSet, MessagesSetTheirPropertiesThroughTheSetters)
    {
        CloudParamKit kit;
        TzmDXTransCloudParam2& p = kit.set;
        p.SetMessageDepth("M_D");
        p.SetMessageSpeed("M_S");
        p.SetMessageGeneratorPhase("M_GP");
        p.SetMessageMode("M_M");
        p.SetMessageOffset("M_O");
        p.SetMessageCloudDepth("M_CD");
        p.SetMessageCloudPhase("M_CP");
        // The helper fills both payload fields. Values are read from DblValue, except the mode,
        // which is read from IntValue.
        const auto send = [&](const char* name, double dbl, std::int32_t integer = 0) {
            TDXMsg msg = MakeMsg(name);
            msg.DblValue = dbl;
            msg.IntValue = integer;
            p.MessageReceive(nullptr, msg);
        };
        // Received values go through the setters. Depth -3 gives 0, speed 0 gives 0.01 and cloud
        // phase -0.7 gives -0.5. The integer 6 selects gcmRandomLine. M_Other matches no name and
        // changes nothing.
        send("M_D", -3.0);
        send("M_S", 0.0);
        send("M_GP", 0.3);
        send("M_M", 0.0, 6);
        send("M_O", 12.5);
        send("M_CD", 4.0);
        send("M_CP", -0.7);
        send("M_Other", 99.0, 1);
        EXPECT_EQ(p.Depth(), 0.0);
        EXPECT_EQ(p.Speed(), 0.01);
        EXPECT_EQ(p.GeneratorPhase(), 0.3);
        EXPECT_EQ(p.Mode(), gcmRandomLine);
        EXPECT_EQ(p.OffSet(), 12.5);
        EXPECT_EQ(p.CloudDepth(), 4.0);
        EXPECT_EQ(p.CloudPhase(), -0.5);

        // A mode number that no byte can hold is not a mode.
        send("M_M", 0.0, 300);
        send("M_M", 0.0, -1);
        // Both out-of-range mode numbers are ignored, leaving the gcmRandomLine set by the earlier
        // message.
        EXPECT_EQ(p.Mode(), gcmRandomLine);
    }

    TEST(CloudParamSet, ResetToReturnsEveryPropertyThroughItsSetter)
    {
        CloudParamKit kit;
        TzmDXTransCloudParam2& p = kit.set;
        // Every property is first moved off its default, so each step of the reset below counts as
        // a change.
        p.SetDepth(3.0);
        p.SetSpeed(5.0);
        p.SetGeneratorPhase(0.1);
        p.SetLogMod(-30);
        p.SetMode(gcmSawUp);
        p.SetOffSet(4.0);
        p.SetCloudDepth(2.0);
        p.SetCloudPhase(0.2);
        // Clearing here leaves only the reset's events to count.
        kit.events.clear();
        // ResetTo returns every property to its default except the offset, which takes the
        // argument, here 0.05.
        p.ResetTo(0.05);
        EXPECT_EQ(p.Depth(), 0.0);
        EXPECT_EQ(p.Speed(), 0.2);
        EXPECT_EQ(p.GeneratorPhase(), 0.0);
        EXPECT_EQ(p.LogMod(), 0);
        EXPECT_EQ(p.Mode(), gcmSin);
        EXPECT_EQ(p.OffSet(), 0.05);
        EXPECT_EQ(p.CloudDepth(), 0.0);
        EXPECT_EQ(p.CloudPhase(), 0.0);
        EXPECT_EQ(kit.events.size(), 16u); // eight changes, each before and after
    }

    TEST(CloudParamSet, SetOffsetNowMovesOffsetAndGlidedCopyWithoutEventsOrMessages)
    {
        CloudParamKit kit;
        kit.set.SetMessageOffset("M_O");
        // With a nonzero morph time the glided copy does not follow at once, since Jump sets 0 for
        // that. So this shows SetOffsetNow moves the copy itself.
        kit.node->SetzmDXMorphTime(10.0);
        // Whatever the setup logged is dropped, so only SetOffsetNow's effects remain to check.
        kit.events.clear();
        kit.announced.clear();
        kit.set.SetOffsetNow(1000.0);
        EXPECT_EQ(kit.set.OffSet(), 1000.0);
        EXPECT_EQ(kit.set.GlidedOffset(), 1000.0);
        EXPECT_TRUE(kit.events.empty());
        EXPECT_TRUE(kit.announced.empty());
    }

    TEST(CloudParamSet, StoreOffSetLeavesGlidedCopyEventsAndMessagesAlone)
    {
        CloudParamKit kit;
        kit.set.SetMessageOffset("M_O");
        // SetOffsetNow puts the glided copy at 5, so any later move of that copy would show.
        kit.set.SetOffsetNow(5.0);
        kit.events.clear();
        kit.set.StoreOffSet(60.0);
        // A NaN is not stored, so the offset stays at 60 and the glided copy at 5.
        kit.set.StoreOffSet(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(kit.set.OffSet(), 60.0);
        EXPECT_EQ(kit.set.GlidedOffset(), 5.0);
        EXPECT_TRUE(kit.events.empty());
        EXPECT_TRUE(kit.announced.empty());
    }

    TEST(CloudParamSet, UsesManualNeedsADepthAndAManualMode)
    {
        CloudParamKit kit;
        TzmDXTransCloudParam2& p = kit.set;
        // All fourteen mode numbers are tried. With depth 0 none uses the manual value. With depth
        // 0.5 only modes 7 to 10 do, and IsPeriodic holds for 0 to 4 and for 6.
        for (int m = 0; m < 14; ++m) {
            p.SetMode(static_cast<TDXGranulCloudMode>(m));
            p.SetDepth(0.0);
            EXPECT_FALSE(p.UsesManual()) << m;
            p.SetDepth(0.5);
            EXPECT_EQ(p.UsesManual(), m >= 7 && m <= 10) << m;
            EXPECT_EQ(p.IsPeriodic(), m <= 4 || m == 6) << m;
        }
        // The cloud modulator asks the same of its own depth.
        kit.cloud.SetMode(gcmManualUp2);
        EXPECT_FALSE(kit.cloud.UsesManual());
        kit.cloud.SetDepth(100.0);
        EXPECT_TRUE(kit.cloud.UsesManual());
    }

    TEST(CloudParamSet, RandomizeDrawsEachValueInTheFixedOrder)
    {
        CloudParamKit kit;
        // Both generators are default-constructed alike. One drives Randomize and the other
        // replays the draws the test expects, in the same order.
        ProgramRandom random;
        ProgramRandom reference;
        kit.set.Randomize(random, 0.4, 2.0);

        // The second and third arguments bound the offset and depth draws. Speed is draw/100 +
        // 0.1, so it lies in 0.1..2.1, and RandomInt(7) picks one of modes 0 to 6. A phase draw of
        // 49 gives 0.49 - 0.25 = 0.24, and a curve draw of 0 gives -100.
        const double offset = reference.RandomFloat(0.4);
        const double depth = reference.RandomFloat(2.0);
        const double speed = reference.RandomFloat(200.0) / 100.0 + 0.1;
        const auto mode = static_cast<TDXGranulCloudMode>(reference.RandomInt(7));
        const double phase = reference.RandomInt(50) / 100.0 - 0.25;
        const std::int32_t curve = reference.RandomInt(200) - 100;
        const double cloudDepth = reference.RandomFloat(2.0);
        // The cloud phase draw is shifted down by 1 and then held to -0.5..0.5, as the setter
        // would hold it.
        const double cloudPhase = std::clamp(reference.RandomFloat(2.0) - 1.0, -0.5, 0.5);
        EXPECT_EQ(kit.set.OffSet(), offset);
        EXPECT_EQ(kit.set.Depth(), depth);
        EXPECT_EQ(kit.set.Speed(), speed);
        EXPECT_EQ(kit.set.Mode(), mode);
        EXPECT_EQ(kit.set.GeneratorPhase(), phase);
        EXPECT_EQ(kit.set.LogMod(), curve);
        EXPECT_EQ(kit.set.CloudDepth(), cloudDepth);
        EXPECT_EQ(kit.set.CloudPhase(), cloudPhase);
        EXPECT_EQ(random.RandomRaw(), reference.RandomRaw()); // eight draws, no more
    }

    TEST(CloudParamSet, RandomizeStaysInsideItsRangesOverManyDraws)
    {
        CloudParamKit kit;
        ProgramRandom random;
        // Five hundred runs on one generator check the bounds the formulas above give. The 1e-12
        // allows rounding in 49/100 - 0.25. Depth is checked only from above.
        for (int i = 0; i < 500; ++i) {
            kit.set.Randomize(random, 10.0, 30.0);
            const TzmDXTransCloudParam2& p = kit.set;
            EXPECT_GE(p.OffSet(), 0.0);
            EXPECT_LE(p.OffSet(), 10.0);
            EXPECT_LE(p.Depth(), 30.0);
            EXPECT_GE(p.Speed(), 0.1);
            EXPECT_LE(p.Speed(), 2.1);
            EXPECT_LE(static_cast<int>(p.Mode()), static_cast<int>(gcmRandomLine));
            EXPECT_GE(p.GeneratorPhase(), -0.25);
            EXPECT_LE(p.GeneratorPhase(), 0.24 + 1e-12);
            EXPECT_GE(p.LogMod(), -100);
            EXPECT_LE(p.LogMod(), 99);
            EXPECT_LE(std::abs(p.CloudPhase()), 0.5);
        }
    }

} // namespace
} // namespace nd::test
