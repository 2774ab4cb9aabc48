// Sizes that come from outside the program (a --set value, a sheet) are held within the engine's
// limits before anything is allocated: the property reads back the limit and the ring, table,
// lines or block in use are no longer than it.
#include "app/PropertyAssignment.h"
#include "app/TfDSP.h"
#include "engine/EngineLimits.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransDelay.h"
#include "nodes/TzmDXTransPitch.h"
#include "nodes/TzmDXTransReverb.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace nd::test {
namespace {

    // Drives sizes past the engine's limits from outside and checks that each is held at its
    // limit. The first test applies NAME=2147483647 to a fresh TfDSP per case. It then compares
    // the property's value and what the node has allocated for it with the limit. Ring limits
    // depend on the node's sample rate, through RingSamplesLimit. The second test patches a saved
    // sheet so that a table length reads as the same huge value, then loads it back.
    constexpr const char* kHuge = "=2147483647";

    // Ring limits are not constants: each is computed from the named node's own sample rate.
    template <class Node> TDXSampleCount RingLimitOf(const TfDSP& form, const char* name)
    {
        return RingSamplesLimit(form.Node<Node>(name)->zmDXSampleRate());
    }

    TEST(SizeLimits, everySizeSetFromOutsideIsHeldAtItsLimitAndNothingLargerIsAllocated)
    {
        struct Case {
            std::string property;
            std::function<std::int64_t(const TfDSP&)> limit;
            std::function<std::int64_t(const TfDSP&)> readBack;
            std::function<std::int64_t(const TfDSP&)> inUse; // what is allocated for it
        };
        // Returns a reader of the node's ring length. The name is a string literal captured by
        // value, so it outlives the case table.
        const auto ring = [](const char* name) {
            return [name](const TfDSP& f) {
                return f.Node<TzmDXTransDelayCustom>(name)->RingLength();
            };
        };
        const auto table = [](const char* name) {
            return [name](const TfDSP& f) {
                return f.Node<TzmDXTransTable>(name)->ActiveTable().length;
            };
        };
        // Each case holds the limit, the value the property reads back and the size in use; both
        // readings must equal the limit.
        const Case cases[] = {
            { "Cloud.zmDXSampleCountBuffer",
                [](const TfDSP& f) { return RingLimitOf<TzmDXTransCloud>(f, "Cloud"); },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransCloud>("Cloud")->zmDXSampleCountBuffer();
                },
                ring("Cloud") },
            { "DelayBoostL.zmDXSampleCountBuffer",
                [](const TfDSP& f) { return RingLimitOf<TzmDXTransDelay>(f, "DelayBoostL"); },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransDelay>("DelayBoostL")->zmDXSampleCountBuffer();
                },
                ring("DelayBoostL") },
            { "PitchR.zmDXSampleCountBuffer",
                [](const TfDSP& f) { return RingLimitOf<TzmDXTransPitch>(f, "PitchR"); },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransPitch>("PitchR")->zmDXSampleCountBuffer();
                },
                ring("PitchR") },
            { "DCO1.zmDXSampleCountTable", [](const TfDSP&) { return kMaxTableSamples; },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransDCO>("DCO1")->zmDXSampleCountTable();
                },
                table("DCO1") },
            { "Cloud.zmDXSampleCountTable", [](const TfDSP&) { return kMaxTableSamples; },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransCloud>("Cloud")->zmDXSampleCountTable();
                },
                table("Cloud") },
            { "ReverbL.zmDXBufferincrease", [](const TfDSP&) { return kMaxReverbIncrease; },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransReverb>("ReverbL")->zmDXBufferincrease();
                },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransReverb>("ReverbL")->Kernel().AllocatedIncrease();
                } },
            { "Cloud.zmDXSampleCountDSP", [](const TfDSP&) { return kMaxBlockSamples; },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransCloud>("Cloud")->zmDXSampleCountDSP();
                },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransCloud>("Cloud")->AllocatedSamples();
                } },
            // Held in memory only while a short loop plays; the count alone is bounded here.
            { "File1.zmDXLoopBufferSampleCount", [](const TfDSP&) { return kMaxLoopBufferFrames; },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransFileIn>("File1")->zmDXLoopBufferSampleCount();
                },
                [](const TfDSP& f) {
                    return f.Node<TzmDXTransFileIn>("File1")->zmDXLoopBufferSampleCount();
                } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.property);
            TfDSP form;
            // For example "Cloud.zmDXSampleCountBuffer=2147483647", the largest 32-bit signed int.
            const AppliedAssignment applied = ApplyPropertyAssignment(form, c.property + kHuge);
            // changed is true because the value kept differs from the one asked for.
            EXPECT_TRUE(applied.changed) << "the note tells the user the value was held";
            EXPECT_EQ(c.readBack(form), c.limit(form));
            EXPECT_EQ(c.inUse(form), c.limit(form));
        }
    }

    TEST(SizeLimits, aSheetAskingForAHugeTableLoadsWithTheTableHeldAtItsLimit)
    {
        TempFolder folder;
        const auto file = folder.Path() / "huge.nbx";
        TfDSP form;
        // 54321 is a marker whose four stored bytes can be found in the saved file.
        form.Node<TzmDXTransDCO>("DCO1")->SetzmDXSampleCountTable(54321);
        // DCO2 is saved at 330 and set to 220 before loading, so reading 330 afterwards shows that
        // the rest of the sheet was read.
        form.Node<TzmDXTransDCO>("DCO2")->SetzmDXFrequency(330.0);
        ASSERT_TRUE(form.SaveSheetFile(file.string()));
        // The table length is stored as four bytes, least significant first.
        std::string bytes = ReadBytes(file);
        // 54321 is 0xD431, stored least significant byte first.
        const std::string stored("\x31\xD4\x00\x00", 4);
        const std::size_t at = bytes.find(stored);
        ASSERT_NE(at, std::string::npos);
        // A second match could make the replacement hit some other value instead of the table
        // length.
        ASSERT_EQ(bytes.find(stored, at + 1), std::string::npos) << "the length is not unique";
        // Replaced by 0x7FFFFFFF, the same huge value that kHuge holds.
        bytes.replace(at, 4, std::string("\xFF\xFF\xFF\x7F", 4));
        WriteBytes(file, bytes);
        form.Node<TzmDXTransDCO>("DCO2")->SetzmDXFrequency(220.0);

        // The load must succeed with the length held at its limit, not be refused.
        ASSERT_TRUE(form.LoadSheetFile(file.string()));

        const auto* dco = form.Node<TzmDXTransDCO>("DCO1");
        EXPECT_EQ(dco->zmDXSampleCountTable(), kMaxTableSamples);
        EXPECT_EQ(dco->ActiveTable().length, kMaxTableSamples);
        EXPECT_EQ(form.Node<TzmDXTransDCO>("DCO2")->zmDXFrequency(), 330.0)
            << "the rest of the sheet loads too";
    }

} // namespace
} // namespace nd::test
