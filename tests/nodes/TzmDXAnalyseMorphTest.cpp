// The morph progress node: a started morph glides its progress from 0 to 100 with the node's morph
// time, a morph stop ends it at once and locks out restarts until the start flag is written false;
// and the analysis classes are found by name with their published properties.
#include "nodes/TzmDXAnalyseMorph.h"
#include "engine/ClassInfo.h"
#include "engine/TDXMsg.h"
#include "nodes/NodeClasses.h"
#include "nodes/TzmDXAnalyseTrigger.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd {
namespace analyse_morph_test {

    // The morph node runs in 256-sample blocks at 44100 Hz; Cycle flips the flag before each
    // GetOutput, so two calls in a row never pass the same value.
    struct MorphNode : testing::Test {
        static constexpr int kBlock = 256;
        Component form { nullptr };
        TzmDXAnalyseMorph* morph = new TzmDXAnalyseMorph(&form);
        bool toggle = false;

        void SetUp() override
        {
            morph->SetzmDXSampleCountDSP(kBlock);
            morph->SetzmDXSampleRate(44100);
        }
        void Cycle()
        {
            toggle = !toggle;
            morph->GetOutput(kBlock, toggle);
        }
    };

    // When idle, progress reads 100 and writes to zmDXMorphProz are ignored.
    TEST_F(MorphNode, idlesAtOneHundredPercent)
    {
        EXPECT_EQ(morph->zmDXMorphProz(), 100);
        EXPECT_FALSE(morph->zmDXMorphStart());
        morph->SetzmDXMorphProz(3);
        EXPECT_EQ(morph->zmDXMorphProz(), 100) << "writing is ignored";
    }

    // A start drops progress to 0; with no morph time the next cycle jumps it to 100 and clears
    // the start flag.
    TEST_F(MorphNode, withoutAMorphTimeTheNextCycleEndsTheMorph)
    {
        morph->SetzmDXMorphStart(true);
        EXPECT_TRUE(morph->zmDXMorphStart());
        EXPECT_EQ(morph->zmDXMorphProz(), 0);
        Cycle();
        EXPECT_EQ(morph->Progress(), 100.0);
        EXPECT_FALSE(morph->zmDXMorphStart());
    }

    TEST_F(MorphNode, progressRisesOncePerBlockUntilWithinHalfAPercent)
    {
        morph->SetzmDXMorphTime(1.0);
        morph->SetzmDXMorphStart(true);
        std::vector<double> progress;
        // The loop stops when the start flag clears or after 400 cycles.
        for (int c = 0; c < 400 && (progress.empty() || morph->zmDXMorphStart()); ++c) {
            Cycle();
            progress.push_back(morph->Progress());
        }
        ASSERT_GT(progress.size(), 10u);
        const double coefficient = morph->MorphCoefBlock();
        EXPECT_NEAR(progress[0], 100.0 * coefficient, 1e-9) << "one block step from 0";
        // The last entry is left out of the rise check and is checked for exactly 100 below.
        for (std::size_t i = 1; i + 1 < progress.size(); ++i)
            ASSERT_GT(progress[i], progress[i - 1]);
        EXPECT_EQ(progress.back(), 100.0);
        EXPECT_FALSE(morph->zmDXMorphStart());
        // About 95 % after the morph time: 1 s is 172 blocks of 256 at 44.1 kHz.
        EXPECT_NEAR(progress[171], 95.0, 0.5);
    }

    // M_MorphCommand with IntValue 1 stops the morph at 100 and locks the node; a start while
    // locked does nothing, and writing false and then true releases the lock and restarts from 0.
    TEST_F(MorphNode, aMorphStopEndsAtOnceAndLocksOutRestartsUntilReleased)
    {
        morph->SetzmDXMorphTime(1.0);
        morph->SetzmDXMorphStart(true);
        Cycle();
        ASSERT_LT(morph->zmDXMorphProz(), 100);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = 1;
        morph->MessageReceive(nullptr, stop);
        EXPECT_EQ(morph->zmDXMorphProz(), 100);
        EXPECT_TRUE(morph->Locked());
        morph->SetzmDXMorphStart(true);
        EXPECT_EQ(morph->zmDXMorphProz(), 100) << "locked";
        Cycle();
        EXPECT_FALSE(morph->zmDXMorphStart());
        morph->SetzmDXMorphStart(false);
        morph->SetzmDXMorphStart(true);
        EXPECT_EQ(morph->zmDXMorphProz(), 0);
        Cycle();
        // With a 1 s morph time a single cycle does not finish, so the start flag stays set.
        EXPECT_TRUE(morph->zmDXMorphStart());
    }

    // A class name and the property names it is expected to publish, including dotted
    // sub-properties.
    struct ClassCase {
        const char* className;
        std::vector<const char*> properties;
    };

    TEST(AnalysisNodeClasses, areRegisteredCreatableAndPublishTheirProperties)
    {
        RegisterNodeClasses();
        const ClassCase cases[] = {
            { "TzmDXAnalysePeak",
                { "zmDXPeakLevel", "zmDXPeakLeveldB", "zmDXMessageGetPeakLeveldB", "zmDXHoldLevel",
                    "zmDXHoldLeveldB", "zmDXMessageGetHoldLeveldB", "zmDXReset", "zmDXHoldSteps",
                    "zmDXdb0Level", "zmDXInputList", "zmDXThruChannel",
                    "zmDXMessagerLink.Messager" } },
            { "TzmDXAnalyseTrigger",
                { "zmDXTriggerLevel", "zmDXTriggerLeveldB", "zmDXMessageTriggerLeveldB",
                    "zmDXMessageTrigger", "zmDXTriggerMode", "zmDXTriggerTimeOut", "zmDXInputList",
                    "zmDXMessagerLink.Messager" } },
            { "TzmDXAnalyseEnvelope",
                { "zmDXAttackSampleCount", "zmDXAttackTime", "zmDXHoldSampleCount", "zmDXHoldTime",
                    "zmDXDecaySampleCount", "zmDXDecayTime", "zmDXInvert", "zmDXOffsetLevel",
                    "zmDXOffsetLeveldB", "zmDXMessageAttackTime", "zmDXMessageHoldTime",
                    "zmDXMessageDecayTime", "zmDXMessageOffsetLeveldB", "zmDXInputList",
                    "zmDXMessagerLink.Messager" } },
            { "TzmDXAnalyseTriggerBuffer",
                { "zmDXBufferReady", "zmDXSampleCountBuffer", "zmDXdb0Level", "zmDXInputList" } },
            { "TzmDXAnalyseMorph",
                { "zmDXMorphProz", "zmDXMorphStart", "zmDXMorphTime", "zmDXMessageMorphTime",
                    "zmDXMessageMorphCommand", "zmDXMessagerLink.Messager" } },
        };
        // Each class must be in the registry, must publish every listed property, and must have a
        // create function whose object reports that same class name.
        for (const ClassCase& c : cases) {
            const ClassInfo* info = ClassRegistry::Find(c.className);
            ASSERT_NE(info, nullptr) << c.className;
            for (const char* name : c.properties)
                EXPECT_NE(info->FindProperty(name), nullptr) << c.className << "." << name;
            Component form(nullptr);
            ASSERT_TRUE(info->create);
            EXPECT_EQ(info->create(&form)->ClassName(), c.className);
        }
    }

    TEST(AnalysisNodeClasses, theTriggerModeIsSetByName)
    {
        RegisterNodeClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXAnalyseTrigger");
        ASSERT_NE(info, nullptr);
        const PropertyInfo* mode = info->FindProperty("zmDXTriggerMode");
        ASSERT_NE(mode, nullptr);
        // The enum names come in this order, so the integer 1 set below selects trgOnDn.
        EXPECT_EQ(
            mode->enumNames, (std::vector<std::string> { "trgOnUp", "trgOnDn", "trgOnUpDn" }));
        Component form(nullptr);
        auto* trigger = static_cast<TzmDXAnalyseTrigger*>(info->create(&form));
        mode->set(*trigger, std::int64_t { 1 });
        EXPECT_EQ(trigger->zmDXTriggerMode(), TDXTriggerMode::trgOnDn);
    }

} // namespace analyse_morph_test
} // namespace nd
