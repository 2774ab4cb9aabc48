// Our VST 2 definitions checked against a plug-in someone else built: a reverb from Debian's
// dragonfly-reverb-vst package, loaded by the same test host.
#include "bridge/plugin/Vst2TestHost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

namespace nd::test {
namespace {

    const char* const kForeignPlugIn = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";

    TEST(ForeignPlugIn, aStereoReverbFromDebianReadsAndRunsThroughOurDefinitions)
    {
        if (!std::filesystem::exists(kForeignPlugIn))
            GTEST_SKIP() << kForeignPlugIn
                         << " is missing: install the Debian package dragonfly-reverb-vst";
        Vst2TestHost host(kForeignPlugIn);
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        const vst2::AEffect& effect = *host.Effect();

        EXPECT_EQ(effect.magic, vst2::kEffectMagic);
        EXPECT_EQ(host.EffectName().rfind("Dragonfly Room Reverb", 0), 0u) << host.EffectName();
        EXPECT_FALSE(host.VendorString().empty());
        // Fields past the pointers land where they should only if the record's layout is right.
        EXPECT_EQ(effect.numInputs, 2);
        EXPECT_EQ(effect.numOutputs, 2);
        EXPECT_EQ(effect.flags & vst2::kFlagIsSynth, 0);
        EXPECT_NE(effect.flags & vst2::kFlagCanReplacing, 0);
        EXPECT_GT(effect.numParams, 0);
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_TRUE(std::isprint((effect.uniqueID >> shift) & 0xFF))
                << std::hex << effect.uniqueID;
        ASSERT_NE(effect.processReplacing, nullptr);

        host.Start();
        constexpr int32_t kFrames = 256;
        std::vector<std::vector<float>> inputs(2, std::vector<float>(kFrames, 0.0f));
        inputs[0][0] = inputs[1][0] = 1.0f;
        std::vector<std::vector<float>> outputs(2, std::vector<float>(kFrames, NAN));
        host.ProcessReplacing(inputs, outputs, kFrames);
        for (const auto& channel : outputs) {
            for (const float sample : channel)
                ASSERT_TRUE(std::isfinite(sample)) << "the reverb replaced every output sample";
        }
        host.Stop();
    }

} // namespace
} // namespace nd::test
