// The reverb node: its defaults, the rules of its setters, the messages, the glide of the room
// size, its sheet block, and longer lines asked for while running.
#include "TableTestKit.h"

#include "engine/ClassInfo.h"
#include "engine/MessageProbe.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"
#include "nodes/NodeClasses.h"
#include "nodes/TzmDXTransReverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace nd::test {
namespace reverb_node_test {

    // Samples per Pull, the node's DSP block size, and the spacing of the source's impulses.
    constexpr int kBlock = 256;

    // Source "Src" (an impulse of 1000 at the start of every block while impulses is set) and
    // the reverb "Reverb" pulled block by block.
    struct ReverbGraph : testing::Test {
        Component form { nullptr };
        TzmDXTransReverb* reverb = nullptr;
        bool impulses = true;
        // Pull flips this before each GetOutput, so successive pulls pass alternating values and
        // each Pull yields a fresh block.
        bool toggle = false;

        void SetUp() override
        {
            // The source is asked per sample index n and gives 1000 only on the first sample of
            // each block, and only while impulses is set.
            auto* src = new SignalSource(
                &form, [this](std::int64_t n) { return impulses && n % kBlock == 0 ? 1000 : 0; });
            src->SetName("Src");
            reverb = new TzmDXTransReverb(&form);
            reverb->SetName("Reverb");
            reverb->SetzmDXSampleCountDSP(kBlock);
            // The reverb reads its single input from the node named "Src".
            reverb->SetzmDXInputList({ "Src" });
        }
        std::vector<std::int32_t> Pull()
        {
            toggle = !toggle;
            // The block is copied out so a later Pull cannot change a result already held.
            const std::int32_t* block = reverb->GetOutput(kBlock, toggle);
            return { block, block + kBlock };
        }
        void Send(const char* name, double value)
        {
            TDXMsg msg = MakeMsg(name);
            msg.DblValue = value;
            // The message arrives as if from the hub, with no sender, exactly as a messager would
            // pass it on.
            reverb->zmDXMessagerLink().Deliver(nullptr, msg);
        }
    };

    // The defaults equal a kernel allocated with no increase and given room 0.5 and damp 0:
    // feedback 0.5 * 0.38 + 0.6 = 0.79, gain 0.03.
    TEST_F(ReverbGraph, startsWithRoomHalfNoDampingTheTuningLengthsAndPlainFeedbackCombs)
    {
        EXPECT_EQ(reverb->zmDXRoomsize(), 0.5);
        EXPECT_EQ(reverb->GlidedRoomsize(), 0.5);
        EXPECT_EQ(reverb->zmDXDamp(), 0.0);
        EXPECT_EQ(reverb->zmDXBufferincrease(), 0);
        EXPECT_EQ(reverb->zmDXRoomSizeMessage(), "M_ValueDouble");
        EXPECT_EQ(reverb->zmDXDampMessage(), "M_ValueDouble");
        EXPECT_EQ(reverb->MaxInputs(), 1);
        const ReverbKernel& k = reverb->Kernel();
        EXPECT_EQ(k.Comb(0).Length(), 1116);
        EXPECT_EQ(k.Allpass(3).Length(), 225);
        EXPECT_EQ(k.Comb(5).feedback, 0.79f);
        EXPECT_EQ(k.Comb(5).damp1, 0.0f);
        EXPECT_EQ(k.InputGain(), 0.03f);
    }

    TEST_F(ReverbGraph, roomAndDampOutside0To1OrNoNumberAreIgnoredNotClamped)
    {
        const std::vector<std::pair<double, double>> ignored { { 1.2, 0.5 }, { -0.1, 0.5 },
            { std::nan(""), 0.5 }, { 0.3, 1.5 }, { 0.3, -1e-9 }, { 0.3, std::nan("") } };
        for (const auto& [room, damp] : ignored) {
            // Both values are reset to known ones on each pass, so an ignored value shows up as
            // 0.3 or 0.5 left unchanged.
            reverb->SetzmDXRoomsize(0.3);
            reverb->SetzmDXDamp(0.5);
            reverb->SetzmDXRoomsize(room);
            reverb->SetzmDXDamp(damp);
            EXPECT_EQ(reverb->zmDXRoomsize(), 0.3) << room;
            EXPECT_EQ(reverb->zmDXDamp(), 0.5) << damp;
        }
        // A negative increase ends as 0, which is also the default.
        reverb->SetzmDXBufferincrease(-5);
        EXPECT_EQ(reverb->zmDXBufferincrease(), 0);
    }

    TEST_F(ReverbGraph, messagesSetRoomAndDampAndTheSettersAnnounceNewValues)
    {
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        std::vector<std::string> announced;
        // The probe records each message it gets as name=value.
        probe->onReceive = [&](TDXMsg& msg) {
            announced.push_back(msg.Name.Str() + "=" + std::to_string(msg.DblValue));
        };
        reverb->zmDXMessagerLink().SetMessager(hub);
        reverb->SetzmDXRoomSizeMessage("M_ValueDoubleRevRoomL");
        reverb->SetzmDXDampMessage("M_ValueDoubleRevDamp");

        Send("M_ValueDoubleRevRoomL", 0.25);
        Send("M_ValueDoubleRevDamp", 0.75);
        EXPECT_EQ(reverb->zmDXRoomsize(), 0.25);
        EXPECT_EQ(reverb->zmDXDamp(), 0.75);
        // Values that came in by message are not announced back to the hub.
        EXPECT_TRUE(announced.empty()) << "a received value is not sent back";

        reverb->SetzmDXRoomsize(0.6);
        reverb->SetzmDXDamp(0.1);
        // Setting the damp to the value it already has announces nothing, so only two entries are
        // expected.
        reverb->SetzmDXDamp(0.1);
        EXPECT_EQ(announced,
            (std::vector<std::string> { "M_ValueDoubleRevRoomL=" + std::to_string(0.6),
                "M_ValueDoubleRevDamp=" + std::to_string(0.1) }));
    }

    TEST_F(ReverbGraph, roomSizeGlidesOncePerBlockAndDampingTakesEffectAtTheNextBlock)
    {
        // A morph time above zero makes the room size glide; the glided size starts from the old
        // 0.5.
        reverb->SetzmDXMorphTime(0.5);
        reverb->SetzmDXRoomsize(0.9);
        EXPECT_EQ(reverb->GlidedRoomsize(), 0.5) << "glides from where it was";
        reverb->SetzmDXDamp(0.5);
        Pull();
        const double c = reverb->MorphCoefBlock();
        ASSERT_GT(c, 0.0);
        // One block moves the glided size the fraction MorphCoefBlock of the way from 0.5 to 0.9,
        // and the comb feedback is derived from that glided size.
        const double glided = 0.5 + 0.4 * c;
        EXPECT_DOUBLE_EQ(reverb->GlidedRoomsize(), glided);
        EXPECT_EQ(reverb->Kernel().Comb(0).feedback, static_cast<float>(glided * 0.38 + 0.6));
        // The damp set before the Pull is in force after it: 0.5 * 0.9 = 0.45.
        EXPECT_EQ(reverb->Kernel().Comb(0).damp1, 0.45f);

        reverb->SetzmDXMorphTime(0.0);
        reverb->SetzmDXRoomsize(0.2);
        EXPECT_EQ(reverb->GlidedRoomsize(), 0.2) << "without a morph time the glided size follows";
    }

    TEST_F(ReverbGraph, morphStopTakesTheGlidedRoomSizeAsTheNewRoomSize)
    {
        // A morph time of 2.0 spans far more than four blocks, so the glided size stays strictly
        // between 0.5 and 1.0.
        reverb->SetzmDXMorphTime(2.0);
        reverb->SetzmDXRoomsize(1.0);
        for (int c = 0; c < 4; ++c)
            Pull();
        const double glided = reverb->GlidedRoomsize();
        ASSERT_GT(glided, 0.5);
        ASSERT_LT(glided, 1.0);
        // MorphStop copies the glided size into the room size, ending the glide where it stands.
        reverb->MorphStop();
        EXPECT_EQ(reverb->zmDXRoomsize(), glided);
    }

    TEST_F(ReverbGraph, sheetBlockCarriesRoomAndDampButNotTheIncrease)
    {
        reverb->SetzmDXRoomsize(0.8);
        reverb->SetzmDXDamp(0.3);
        reverb->SetzmDXBufferincrease(23);
        MemoryStream saved;
        reverb->SaveToStream(saved);
        int inputSize = 0;
        reverb->TzmDXTransInput::AddStreamSize(inputSize);
        // After the input block come 16 bytes: two doubles, the room size and then the damp; the
        // increase is not stored.
        EXPECT_EQ(saved.Size(), inputSize + 16);
        saved.Seek(inputSize);
        EXPECT_EQ(ReadDouble(saved), 0.8);
        EXPECT_EQ(ReadDouble(saved), 0.3);

        auto* copy = new TzmDXTransReverb(&form);
        saved.Seek(0);
        // Loading with 7 reads the whole stream and leaves the copy's increase at its default 0.
        copy->LoadFromStream(saved, 7);
        EXPECT_EQ(saved.Remaining(), 0);
        EXPECT_EQ(copy->zmDXRoomsize(), 0.8);
        EXPECT_EQ(copy->zmDXDamp(), 0.3);
        EXPECT_EQ(copy->zmDXBufferincrease(), 0);
    }

    TEST_F(ReverbGraph, longerLinesAskedForWhileRunningComeAtTheNextCycleAndClearTheTail)
    {
        // Eight running blocks of impulses fill the lines with a tail before the input falls
        // silent.
        reverb->SetRunning(true);
        for (int c = 0; c < 8; ++c)
            Pull();
        impulses = false;

        reverb->SetzmDXBufferincrease(100);
        EXPECT_EQ(reverb->zmDXBufferincrease(), 100);
        // While running, the new increase is stored at once, but the lines keep their lengths
        // until the next cycle.
        EXPECT_EQ(reverb->Kernel().Comb(0).Length(), 1116) << "not before the next cycle";

        const auto out = Pull();
        // Comb 0 grows to 1116 + 100 and all-pass 0 to 556 + 100; with the lines cleared and no
        // new input, the block is silent.
        EXPECT_EQ(reverb->Kernel().Comb(0).Length(), 1216);
        EXPECT_EQ(reverb->Kernel().Allpass(0).Length(), 656);
        EXPECT_EQ(out, std::vector<std::int32_t>(kBlock, 0)) << "the tail was cleared";

        reverb->SetzmDXBufferincrease(40); // shorter: within the lines there are
        Pull();
        EXPECT_EQ(reverb->Kernel().Comb(0).Length(), 1156);
        // 40 fits inside the 100 already allocated, so the line shortens to 1156 while the
        // allocation stays 1216.
        EXPECT_EQ(reverb->Kernel().Comb(0).Allocated(), 1216);
        reverb->SetRunning(false);
    }

    TEST(ReverbClass, publishesRoomDampIncreaseMessagesAndGlideByName)
    {
        // Registration has to come first, or Find knows no class by this name.
        RegisterNodeClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXTransReverb");
        ASSERT_NE(info, nullptr);
        for (const char* name :
            { "zmDXRoomsize", "zmDXDamp", "zmDXBufferincrease", "zmDXRoomSizeMessage",
                "zmDXDampMessage", "zmDXMorphTime", "zmDXInputList", "zmDXMessagerLink.Messager" })
            EXPECT_NE(info->FindProperty(name), nullptr) << name;

        Component form(nullptr);
        Component* node = info->create(&form);
        // The increase property takes a 64-bit integer and the room a double; outside running the
        // increase reaches the lines at once.
        info->FindProperty("zmDXBufferincrease")->set(*node, std::int64_t { 23 });
        info->FindProperty("zmDXRoomsize")->set(*node, 0.75);
        EXPECT_EQ(As<TzmDXTransReverb>(node)->Kernel().Comb(0).Length(), 1116 + 23);
        EXPECT_EQ(As<TzmDXTransReverb>(node)->zmDXRoomsize(), 0.75);
    }

} // namespace reverb_node_test
} // namespace nd::test
