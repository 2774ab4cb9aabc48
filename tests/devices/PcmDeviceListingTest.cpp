/*
 * Checks the PCM device listing against a fake backend and against the system ALSA backend. The
 * listing numbers each direction's entries from zero and marks the default. The system list starts
 * with a single default entry, and each description after it fits on one line. An unknown PCM must
 * fail at the open step without anything printed to stderr, and its failure detail must carry the
 * library's message with the PCM's name.
 */
#include "FakePcmBackend.h"

#include "platform/alsa/AlsaPcmBackend.h"
#include "platform/alsa/PcmDeviceListing.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(PcmDeviceListing, numbersOutputsAndInputsAsTheDeviceCountsThemAndMarksTheDefault)
    {
        FakePcmBackend backend;
        // The fake backend holds two playback cards and one capture card besides the default;
        // numbering restarts at 0 for inputs.
        EXPECT_EQ(PcmDeviceListing(backend),
            "ALSA outputs:\n"
            "  0: default - Default (default)\n"
            "  1: cardA - Card A\n"
            "  2: cardB - Card B\n"
            "ALSA inputs:\n"
            "  0: default - Default (default)\n"
            "  1: micA - Mic A\n");
    }

    TEST(AlsaPcmBackend, theSystemListStartsWithTheDefaultAndNamesItOnce)
    {
        for (PcmDirection d : { PcmDirection::Playback, PcmDirection::Capture }) {
            const std::vector<PcmDeviceEntry> list = SystemAlsaBackend().ListDevices(d);
            ASSERT_FALSE(list.empty());
            EXPECT_EQ(list.front().name, "default");
            EXPECT_TRUE(list.front().isDefault);
            for (std::size_t i = 1; i < list.size(); ++i) {
                EXPECT_NE(list[i].name, "default");
                EXPECT_FALSE(list[i].isDefault);
                // The listing prints each entry as one line, so a newline inside a description
                // would split an entry.
                EXPECT_EQ(list[i].description.find('\n'), std::string::npos);
            }
        }
    }

    TEST(AlsaPcmBackend, anUnknownPcmIsRefusedAtTheOpenStepInTheProgramsWordsOnly)
    {
        PcmOpenFailure failure;
        // The capture covers both the failed open and the channel query, so neither may let the
        // library write its own lines.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SystemAlsaBackend().Open(
                      "nd_no_such_pcm", PcmDirection::Playback, PcmRequest {}, failure),
            nullptr);
        EXPECT_LT(SystemAlsaBackend().MaxChannels("nd_no_such_pcm", PcmDirection::Capture), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "ALSA's own lines stay off stderr";
        EXPECT_EQ(failure.step, PcmOpenStep::Open);
        EXPECT_LT(failure.error, 0);
        EXPECT_NE(failure.detail.find("nd_no_such_pcm"), std::string::npos)
            << "ALSA's words go into the report: " << failure.detail;
    }

} // namespace
} // namespace nd::test
