// What the MP3 encoder set-up dialog shows and stores: the library's version line, the lists,
// "Default", and the settings stored into the recorder node.
#include "app/LameDialogLogic.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/TzmDXTransFileOut.h"

#include <gtest/gtest.h>

#include <regex>

namespace nd::test {
namespace {

    TEST(LameDialogLogic, theVersionLineComesFromTheLibraryAndAMissingOneSaysWhy)
    {
        std::string why;
        // `why` receives the reason when no version line can be had.
        const auto line = LameVersionLine(&why);
        ASSERT_TRUE(line) << why;
        // The line has the form "v" followed by major.minor.0.
        EXPECT_TRUE(std::regex_match(*line, std::regex("v [0-9]+\\.[0-9]+\\.0"))) << *line;

        // Names an encoder library that does not exist, then restores the saved name before any
        // check, so later tests load the real one.
        const std::string saved = LameLibraryName();
        SetLameLibraryName("libnd-no-such-encoder.so.0");
        why.clear();
        // If the encoder is already loaded, the missing-library case cannot be shown, so its
        // checks are skipped.
        const bool loadedElsewhere = LameLoaded();
        const auto missing = LameVersionLine(&why);
        SetLameLibraryName(saved);
        if (!loadedElsewhere) {
            EXPECT_FALSE(missing);
            EXPECT_NE(why.find("libnd-no-such-encoder"), std::string::npos) << why;
        }
    }

    TEST(LameDialogLogic, settingsGoIntoTheNodeAndDefaultIsTheUsualChoice)
    {
        Component form { nullptr };
        // The node is created with the form as its owner.
        auto* node = new TzmDXTransFileOut(&form);
        const LameSettings chosen { 192, MPEG_QUALITY::VOICE_QUALITY, 7, 320, false };
        StoreLameSettings(*node, chosen);
        EXPECT_EQ(LameSettingsOf(*node), chosen);
        // 192 and 320 are the bitrate and maximum bitrate fields of `chosen`, and VOICE_QUALITY
        // its quality.
        EXPECT_EQ(node->zmDXLameBitrate(), 192u);
        EXPECT_EQ(node->zmDXLameMaxBitrate(), 320u);
        EXPECT_EQ(node->zmDXLameQuality(), MPEG_QUALITY::VOICE_QUALITY);
        // The defaults are 128 kbps, normal quality, 4, a 256 kbps maximum and true.
        StoreLameSettings(*node, LameDefaultSettings());
        EXPECT_EQ(LameSettingsOf(*node),
            (LameSettings { 128, MPEG_QUALITY::NORMAL_QUALITY, 4, 256, true }));

        struct Case {
            bool maximum;
            int kbps, index;
        };
        // The index is a bitrate's position in the minimum or maximum list, or -1 when the value
        // is absent. 320 is first in the minimum list, 96 sixth, and 112 is missing. 160 is fourth
        // in the maximum list, and 96 is missing from it.
        for (const Case c : { Case { false, 320, 0 }, Case { false, 96, 5 },
                 Case { false, 112, -1 }, Case { true, 160, 3 }, Case { true, 96, -1 } })
            EXPECT_EQ(c.maximum ? LameBitrateIndex(kLameMaxBitrates, c.kbps)
                                : LameBitrateIndex(kLameMinBitrates, c.kbps),
                c.index)
                << c.kbps;
        // The quality names in the order the dialog lists them.
        EXPECT_EQ(
            LameQualityNames(), (std::vector<std::string> { "Normal", "Low", "High", "Voice" }));
    }

} // namespace
} // namespace nd::test
