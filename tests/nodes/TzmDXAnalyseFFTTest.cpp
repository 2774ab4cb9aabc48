/*
 * Checks the frame analysis node: it starts with 1024 zeroed entries of two 4-byte values each; a
 * valid new size replaces the frame with a fresh zeroed one; 0, -1 and one above kMaxFrameSize
 * leave the size as it was. The registered class publishes both the frame size and the window
 * type.
 */
#include "nodes/TzmDXAnalyseFFT.h"

#include "engine/ClassInfo.h"
#include "nodes/NodeClasses.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nd {
namespace {

    // AllZero is true when both values of every entry are zero, and also for an empty frame.
    bool AllZero(const std::vector<TDXFFTFrameEntry>& frame)
    {
        return std::all_of(frame.begin(), frame.end(),
            [](const TDXFFTFrameEntry& e) { return e[0] == 0 && e[1] == 0; });
    }

    TEST(TzmDXAnalyseFFT, startsWithAZeroFrameOf1024EntriesOfTwoFourByteValues)
    {
        TzmDXAnalyseFFT fft(nullptr);
        EXPECT_EQ(fft.zmDXFrameSize(), 1024);
        ASSERT_EQ(fft.Frame().size(), 1024u);
        EXPECT_EQ(sizeof(TDXFFTFrameEntry), 8u);
        EXPECT_TRUE(AllZero(fft.Frame()));
    }

    TEST(TzmDXAnalyseFFT, aNewSizeGivesAFreshZeroFrameAndImpossibleSizesAreIgnored)
    {
        TzmDXAnalyseFFT fft(nullptr);
        // One entry is marked so that the zeroing after the resize can be seen.
        fft.Frame()[3] = { 7, -7 };
        fft.SetzmDXFrameSize(256);
        ASSERT_EQ(fft.Frame().size(), 256u);
        EXPECT_TRUE(AllZero(fft.Frame()));
        for (std::int32_t bad : { 0, -1, TzmDXAnalyseFFT::kMaxFrameSize + 1 }) {
            fft.SetzmDXFrameSize(bad);
            EXPECT_EQ(fft.zmDXFrameSize(), 256) << bad;
        }
    }

    TEST(TzmDXAnalyseFFT, isRegisteredWithItsFrameSizeAndTheWindowTableProperties)
    {
        RegisterNodeClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXAnalyseFFT");
        ASSERT_NE(info, nullptr);
        EXPECT_NE(info->FindProperty("zmDXFrameSize"), nullptr);
        EXPECT_NE(info->FindProperty("zmDXWindowType"), nullptr);
    }

} // namespace
} // namespace nd
