/*
 * Tests the player's named properties and the settings that come from its file. The class registry
 * must find every property by name after RegisterSoundFileClasses, and a registry write clamps the
 * loop buffer to at least 16 frames. With no file open, play, loop and stop cannot be set and the
 * output is silent. With a file open the player reports rate, length, channels and bit depth, and
 * converts frames and seconds at the file's rate. An empty name and Clear both drop the file, with
 * no fade when the morph time is zero (empty name) or at all (Clear).
 */
#include "soundfiles/TzmDXTransFileIn.h"

#include "engine/ClassInfo.h"
#include "soundfiles/FilePlayerKit.h"
#include "soundfiles/SoundFileClasses.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <limits>

namespace nd {
namespace {

    using test::FilePlayerGraph;
    using test::RampFrames;

    class FilePlayerProperties : public testing::Test {
    protected:
        FilePlayerGraph g;
        // Each test gets a fresh graph with one player; its output is index 0 of what Render
        // returns.
        TzmDXTransFileIn* file = g.AddPlayer("File1", 0);
    };

    TEST_F(FilePlayerProperties, everyPropertyIsReachableByItsName)
    {
        // Fills the registry before Find looks the class up by name.
        RegisterSoundFileClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXTransFileIn");
        ASSERT_NE(info, nullptr);
        for (const char* name :
            { "zmDXFilename", "zmDXPlay", "zmDXLoop", "zmDXLoopLock", "zmDXPlayChannel",
                "zmDXStartSampleCount", "zmDXStopSampleCount", "zmDXPlayedSamples",
                "zmDXPlayedPerCent", "zmDXFileSampleRate", "zmDXFileSampleCount",
                "zmDXFileChannels", "zmDXBitsPerSample", "zmDXMaxFades", "zmDXAlternativePath",
                "zmDXLoopBufferSampleCount", "zmDXMorphTime", "zmDXMessageMorphTime",
                "zmDXMessageMorphCommand", "zmDXMessagerLink.ReceiveChannel", "zmDXSampleRate" })
            EXPECT_NE(info->FindProperty(name), nullptr) << name;

        const PropertyInfo* loopBuffer = info->FindProperty("zmDXLoopBufferSampleCount");
        loopBuffer->set(*file, std::int64_t { 88200 });
        EXPECT_EQ(file->zmDXLoopBufferSampleCount(), 88200);
        // 3 is below the minimum, so the stored value is expected to be raised to 16.
        loopBuffer->set(*file, std::int64_t { 3 });
        EXPECT_EQ(file->zmDXLoopBufferSampleCount(), 16) << "16 frames at least";
        // The registry returns a variant, so the bit depth is read as its int64 alternative; with
        // no file it is bps16.
        EXPECT_EQ(std::get<std::int64_t>(info->FindProperty("zmDXBitsPerSample")->get(*file)),
            static_cast<std::int64_t>(TDXBitsPerSample::bps16));
    }

    TEST_F(FilePlayerProperties, withoutAFileTheFileSettingsAreEmptyAndCannotBeSet)
    {
        // No file is open, so all three setters are expected to have no effect.
        file->SetzmDXPlay(true);
        file->SetzmDXLoop(true);
        file->SetzmDXStopSampleCount(100);
        EXPECT_FALSE(file->zmDXPlay());
        EXPECT_FALSE(file->zmDXLoop());
        EXPECT_EQ(file->zmDXStopSampleCount(), 0);
        EXPECT_EQ(file->zmDXFileSampleRate(), 0);
        EXPECT_EQ(file->zmDXBitsPerSample(), TDXBitsPerSample::bps16);
        // With a file rate of 0 the conversion is expected to give 0.0.
        EXPECT_EQ(file->FileFramesToSeconds(44100), 0.0);
        EXPECT_TRUE(test::IsSilent(g.Render(512)[0]));
    }

    TEST_F(FilePlayerProperties, theFileDescribesItselfAndConvertsBetweenFramesAndSeconds)
    {
        // 2 × 22050 interleaved samples over 2 channels make 22050 frames, and the expected rate
        // is 44100.
        file->SetzmDXFilename(g.Wave("stereo.wav", 2, RampFrames(2 * 22050)));
        EXPECT_EQ(file->zmDXFileSampleRate(), 44100);
        EXPECT_EQ(file->zmDXFileSampleCount(), 22050);
        EXPECT_EQ(file->zmDXFileChannels(), 2);
        EXPECT_EQ(file->zmDXBitsPerSample(), TDXBitsPerSample::bps16);
        EXPECT_EQ(file->zmDXStopSampleCount(), 22050) << "a new file plays whole";
        // 11025 / 44100 = 0.25 s; 0.1 s × 44100 = 4410 frames; minus infinity is expected to clamp
        // to frame 0.
        EXPECT_DOUBLE_EQ(file->FileFramesToSeconds(11025), 0.25);
        EXPECT_EQ(file->SecondsToFileFrames(0.1), 4410);
        EXPECT_EQ(file->SecondsToFileFrames(-std::numeric_limits<double>::infinity()), 0);
    }

    TEST_F(FilePlayerProperties, anEmptyNameFadesTheFileOutAndClearDropsEverythingAtOnce)
    {
        const std::string path = g.Wave("ramp.wav", 1, RampFrames(20000));
        file->SetzmDXFilename(path);
        file->SetzmDXPlay(true);
        g.Render(1024);
        // The morph time is still zero here, so the file must stop sounding within the next block.
        file->SetzmDXFilename("");
        EXPECT_EQ(file->zmDXFilename(), "");
        EXPECT_FALSE(file->zmDXPlay());
        EXPECT_TRUE(test::IsSilent(g.Render(512)[0])) << "without a morph time, at once";

        file->SetzmDXFilename(path);
        file->SetzmDXPlay(true);
        g.Render(1024);
        // A 5 s morph time is set first to show that Clear does not fade: no reader is left and
        // the next block is silent.
        file->SetzmDXMorphTime(5.0);
        file->Clear();
        EXPECT_EQ(file->ReaderCount(), 0);
        EXPECT_EQ(file->zmDXFilename(), "");
        EXPECT_TRUE(test::IsSilent(g.Render(512)[0])) << "no fade";
    }

} // namespace
} // namespace nd
