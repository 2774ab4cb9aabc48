// The pitch shifter node: its settings as the sound graph uses them, the speed message and what
// the setter announces, the glide of the speed, its sheet block, and ring resizes asked for while
// running.
#include "TableTestKit.h"

#include "engine/ClassInfo.h"
#include "engine/MessageProbe.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"
#include "nodes/NodeClasses.h"
#include "nodes/TzmDXTransPitch.h"
#include "nodes/WindowShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nd::test {
namespace pitch_node_test {

    // Also the glide step size, so each Pull moves the glide exactly once (kBlock / 64 = 1).
    constexpr int kBlock = 64;

    // Source "Src" (sample n is n % 5000 - 2500) and the shifter "Pitch" pulled block by block.
    struct PitchGraph : testing::Test {
        Component form { nullptr };
        TzmDXTransPitch* pitch = nullptr;
        SignalSource* src = nullptr;
        // fed[k] is source sample k only as long as the source produces its samples in order, one
        // call per sample.
        std::vector<std::int32_t> fed; // every sample the source delivered
        bool toggle = false;

        void SetUp() override
        {
            src = new SignalSource(&form, [this](std::int64_t n) {
                // Sample values run from −2500 to 2499, so each window product stays far inside
                // int32.
                const auto x = static_cast<std::int32_t>(n % 5000 - 2500);
                fed.push_back(x);
                return x;
            });
            src->SetName("Src");
            pitch = new TzmDXTransPitch(&form);
            pitch->SetName("Pitch");
            pitch->SetzmDXSampleCountDSP(kBlock);
            pitch->SetzmDXInputList({ "Src" });
        }
        std::vector<std::int32_t> Pull()
        {
            // Flipped on every call, so two pulls in a row never pass the same toggle.
            toggle = !toggle;
            const std::int32_t* block = pitch->GetOutput(kBlock, toggle);
            return { block, block + kBlock };
        }
        // What the shifter gives at speed 1 with a ring of n for the source sample k: the taps
        // sit n - 1 and n - 1 - n / 2 samples back, weighted by the window at those distances.
        std::int32_t AtSpeedOne(std::size_t k, int n) const
        {
            const auto window = pitch->ActiveTable().Samples();
            // A tap distance d in a ring of n maps onto the window table at trunc(d × tableLength
            // / n); with a 100-sample table and n = 200, d = 199 reads entry 99.
            const double ratio = static_cast<double>(window.size()) / n;
            const auto tap = [&](int d) {
                // Samples before the stream began count as zero, so the first outputs use only one
                // tap or none.
                const std::int32_t x = k >= static_cast<std::size_t>(d) ? fed[k - d] : 0;
                return window[static_cast<std::size_t>(std::trunc(d * ratio))] * x;
            };
            // Two taps half a ring apart; integer division by 8192 truncates toward zero.
            return (tap(n - 1) + tap(n - 1 - n / 2)) / 8192;
        }
    };

    TEST_F(PitchGraph, startsWithUnitySpeedAHanningWindowPeakingAt4095AndTwoInputs)
    {
        EXPECT_EQ(pitch->zmDXSpeed(), 1.0);
        EXPECT_EQ(pitch->zmDXMessageSpeed(), "M_ValueDouble");
        EXPECT_EQ(pitch->zmDXdb0Level(), 4095);
        EXPECT_EQ(pitch->zmDXWindowType(), TDXWindowingtype::grwHanning);
        EXPECT_EQ(pitch->MaxInputs(), 2);
        std::vector<std::int32_t> hanning(100);
        // The default window has 100 samples, so the reference is built at that same length and
        // peak.
        FillWindow(TDXWindowingtype::grwHanning, hanning, 4095);
        const auto table = pitch->ActiveTable().Samples();
        EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.end()), hanning);
    }

    TEST_F(PitchGraph, onlyTheFirstInputIsShifted)
    {
        // A second input fixed at 30000 must leave the output exactly what Src alone gives.
        auto* other = new SignalSource(&form, [](std::int64_t) { return 30000; });
        other->SetName("Other");
        pitch->SetzmDXInputList({ "Src", "Other" });
        pitch->SetzmDXSampleCountBuffer(200);
        for (int c = 0; c < 10; ++c) {
            // Index of the first source sample this pull will consume.
            const std::size_t first = fed.size();
            const auto out = Pull();
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ(out[i], AtSpeedOne(first + i, 200)) << "sample " << first + i;
        }
    }

    TEST_F(PitchGraph, speedMessageSetsTheSpeedAndTheSetterAnnouncesEveryNewValue)
    {
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        std::vector<double> announced;
        probe->onReceive = [&](TDXMsg& msg) {
            if (msg.Name == "M_ValueDoublePitchL")
                announced.push_back(msg.DblValue);
        };
        pitch->zmDXMessagerLink().SetMessager(hub);
        pitch->SetzmDXMessageSpeed("M_ValueDoublePitchL");

        TDXMsg msg = MakeMsg("M_ValueDoublePitchL");
        msg.DblValue = 0.5;
        // Deliver makes the link act as if the message had arrived from outside.
        pitch->zmDXMessagerLink().Deliver(nullptr, msg);
        EXPECT_EQ(pitch->zmDXSpeed(), 0.5);
        EXPECT_TRUE(announced.empty()) << "a received value is not sent back";

        pitch->SetzmDXSpeed(3.5);
        pitch->SetzmDXSpeed(3.5); // unchanged: nothing sent
        pitch->SetzmDXSpeed(-2.0); // no limit
        pitch->SetzmDXSpeed(std::nan("")); // no number: ignored
        EXPECT_EQ(announced, (std::vector<double> { 3.5, -2.0 }));
        EXPECT_EQ(pitch->zmDXSpeed(), -2.0);
    }

    TEST_F(PitchGraph, speedGlidesOncePerSixtyFourSamplesAndJumpsWithoutAMorphTime)
    {
        pitch->SetzmDXMorphTime(0.1);
        pitch->SetzmDXSpeed(2.0);
        Pull();
        // Starting from speed 1, after k steps the glided speed is target − (target − 1)(1 − c)^k;
        // here target − 1 = 1, so this reduces to 2 − (1 − c)^k.
        const double c = pitch->MorphCoef64();
        ASSERT_GT(c, 0.0);
        EXPECT_DOUBLE_EQ(pitch->GlidedSpeed(), 2.0 - std::pow(1.0 - c, kBlock / 64));
        Pull();
        EXPECT_DOUBLE_EQ(pitch->GlidedSpeed(), 2.0 - std::pow(1.0 - c, 2 * kBlock / 64));

        // With no morph time, the next pull jumps straight to the new speed.
        pitch->SetzmDXMorphTime(0.0);
        pitch->SetzmDXSpeed(0.5);
        Pull();
        EXPECT_EQ(pitch->GlidedSpeed(), 0.5);
    }

    TEST_F(PitchGraph, morphStopTakesTheGlidedSpeedAsTheNewSpeed)
    {
        pitch->SetzmDXMorphTime(1.0);
        pitch->SetzmDXMessageMorphCommand("M_MorphCommandPitch");
        pitch->SetzmDXSpeed(3.0);
        // Eight pulls are 512 samples of a 1-second glide, so the speed is still between 1 and 3.
        for (int c = 0; c < 8; ++c)
            Pull();
        const double glided = pitch->GlidedSpeed();
        ASSERT_GT(glided, 1.0);
        ASSERT_LT(glided, 3.0);
        TDXMsg stop = MakeMsg("M_MorphCommandPitch");
        stop.IntValue = kMorphCommandStop;
        pitch->zmDXMessagerLink().Deliver(nullptr, stop);
        EXPECT_EQ(pitch->zmDXSpeed(), glided);
    }

    TEST_F(PitchGraph, sheetBlockFollowsTheDelayBlockWithTheSpeed)
    {
        pitch->SetzmDXSampleCountBuffer(2205);
        pitch->SetzmDXSpeed(1.75);
        MemoryStream saved;
        pitch->SaveToStream(saved);
        int delaySize = 0;
        // The qualified call counts only the delay base's block; the pitch block adds exactly one
        // 8-byte double after it.
        pitch->TzmDXTransDelayCustom::AddStreamSize(delaySize);
        EXPECT_EQ(saved.Size(), delaySize + 8);
        saved.Seek(delaySize);
        EXPECT_EQ(ReadDouble(saved), 1.75);

        auto* copy = new TzmDXTransPitch(&form);
        saved.Seek(0);
        // The copy must consume the whole stream and restore both the speed and the base block's
        // ring size.
        copy->LoadFromStream(saved, 7);
        EXPECT_EQ(saved.Remaining(), 0);
        EXPECT_EQ(copy->zmDXSpeed(), 1.75);
        EXPECT_EQ(copy->zmDXSampleCountBuffer(), 2205);
    }

    TEST_F(PitchGraph, aSmallerRingAskedForIsUsedAtOnceWithinTheLargerRing)
    {
        // Shrinking keeps the 300-sample storage, while the shifter switches to 100 at the next
        // pull.
        pitch->SetzmDXSampleCountBuffer(300);
        pitch->SetzmDXSampleCountBuffer(100);
        EXPECT_EQ(pitch->RingLength(), 300);
        Pull();
        EXPECT_EQ(pitch->Shifter().RingLength(), 100);
        for (int c = 0; c < 6; ++c) {
            const std::size_t first = fed.size();
            const auto out = Pull();
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ(out[i], AtSpeedOne(first + i, 100)) << "sample " << first + i;
        }
    }

    TEST_F(PitchGraph, resizeAskedForWhileRunningWaitsForTheNextCycleAndNoReadPassesTheRingInUse)
    {
        pitch->SetzmDXSampleCountBuffer(100);
        // While running, a resize request is held back until the next cycle.
        pitch->SetRunning(true);
        for (int c = 0; c < 4; ++c)
            Pull();

        pitch->SetzmDXSampleCountBuffer(5000);
        EXPECT_EQ(pitch->zmDXSampleCountBuffer(), 5000);
        EXPECT_EQ(pitch->RingLength(), 100) << "not before the next cycle";

        // A cycle already under way when the size was asked for processes with the ring it has.
        const std::size_t first = fed.size();
        // Process is called directly, with no new GetOutput cycle, to model a cycle that was
        // already under way.
        src->Process(nullptr, {}, kBlock);
        const std::int32_t* blocks[] = { src->Buffer() };
        pitch->Process(blocks[0], blocks, kBlock);
        EXPECT_EQ(pitch->Shifter().RingLength(), 100);
        for (int i = 0; i < kBlock; ++i)
            ASSERT_EQ(pitch->Buffer()[i], AtSpeedOne(first + i, 100)) << "sample " << first + i;

        Pull(); // the next cycle takes the larger ring and starts the taps afresh
        EXPECT_EQ(pitch->RingLength(), 5000);
        EXPECT_EQ(pitch->Shifter().RingLength(), 5000);
        // The first tap starts at the far end of the new ring: 5000 − 1 = 4999, the same n − 1
        // that AtSpeedOne uses.
        EXPECT_EQ(pitch->Shifter().ReadDistance(), 4999);
        pitch->SetRunning(false);
    }

    TEST(PitchClass, publishesSpeedWindowRingDelayLevelAndGlidePropertiesByName)
    {
        RegisterNodeClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXTransPitch");
        ASSERT_NE(info, nullptr);
        // Every name must resolve, both the pitch node's own and those of the delay base it
        // extends.
        for (const char* name : { "zmDXSpeed", "zmDXMessageSpeed", "zmDXDelaySampleCount",
                 "zmDXDelayTime", "zmDXMessageDelayTime", "zmDXWindowType", "zmDXSampleCountTable",
                 "zmDXFilename", "zmDXMessageTableRefresh", "zmDXdb0Level", "zmDXSampleCountBuffer",
                 "zmDXMorphTime", "zmDXMessageMorphTime", "zmDXMessageMorphCommand",
                 "zmDXInputList", "zmDXMessagerLink.Messager" })
            EXPECT_NE(info->FindProperty(name), nullptr) << name;

        Component form(nullptr);
        Component* node = info->create(&form);
        // Values go in through the property table as int64 and double, as a sheet would write
        // them, and read back through the typed getters.
        info->FindProperty("zmDXSampleCountBuffer")->set(*node, std::int64_t { 2205 });
        info->FindProperty("zmDXSpeed")->set(*node, 0.5);
        EXPECT_EQ(As<TzmDXTransPitch>(node)->zmDXSpeed(), 0.5);
        EXPECT_EQ(As<TzmDXTransPitch>(node)->zmDXSampleCountBuffer(), 2205);
    }

} // namespace pitch_node_test
} // namespace nd::test
