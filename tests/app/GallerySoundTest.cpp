// The gallery's sound: a sample sheet on the offline device, advanced a graphics tick at a time,
// plays what the sheet holds and ticks the hubs once per step.
#include "app/GallerySound.h"
#include "app/TfAction.h"
#include "engine/QueuedGuiDispatcher.h"
#include "support/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace nd::test {
namespace {

    // The sample sheets play the sounds of the source tree's "data/samples".
    class GallerySoundTest : public testing::Test {
    protected:
        // Points the program folder at the source tree's data while the test runs. The destructor
        // sets it back to an empty path so later tests do not inherit it.
        GallerySoundTest() { SetProgramFolder(std::filesystem::path(ND_SOURCE_DIR) / "data"); }
        ~GallerySoundTest() override { SetProgramFolder({}); }

        static std::string Sheet(const char* name)
        {
            return (std::filesystem::path(ND_SOURCE_DIR) / "data" / "sheets" / name).string();
        }

        // `useGui` is declared after `gui`, so it installs the queued dispatcher once `gui` exists
        // and removes it before `gui` is destroyed.
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher useGui { &gui };
    };

    TEST_F(GallerySoundTest, stepsPlayTheSheetOnTheOfflineDeviceATickAtATime)
    {
        GallerySoundRequest request;
        request.sheetFile = Sheet("BellShimmer.nbx");
        // With the sound card not tried, the sheet plays on the offline device, as OnSoundCard and
        // Description confirm.
        request.trySoundCard = false;
        const std::unique_ptr<GallerySound> sound = GallerySound::Start(request, stderr);
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->OnSoundCard());
        EXPECT_NE(
            sound->Description().find("BellShimmer.nbx on the offline device"), std::string::npos)
            << sound->Description();
        int seen = 0;
        // Counts how often the hubs' tick reaches the callback, which must be once per step.
        sound->OnTick = [&seen] { ++seen; };

        // Forty steps make two seconds, so each step advances one twentieth of a second.
        constexpr int kSteps = 40; // two seconds
        for (int i = 0; i < kSteps; ++i)
            sound->Step();
        EXPECT_EQ(sound->Ticks(), kSteps);
        EXPECT_EQ(seen, kSteps);
        // Played time is counted in whole audio blocks, so it may differ slightly from the 2.0 s
        // of the ticks, hence the 0.01 s tolerance.
        EXPECT_NEAR(sound->PlayedSeconds(), 2.0, 0.01) << "whole blocks, close to the ticks' time";
        EXPECT_TRUE(sound->Peak().Heard()) << sound->Peak().Text();
    }

    TEST_F(GallerySoundTest, aSheetThatCannotBeLoadedGivesNoSoundAndNamesTheFile)
    {
        GallerySoundRequest request;
        request.sheetFile = Sheet("NoSuchSheet.nbx");
        request.trySoundCard = false;
        // The error output goes to a temporary file so its first line can be read back after
        // rewinding.
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        // Start gives no sound for a missing sheet and writes a line naming the file and the
        // reason.
        EXPECT_EQ(GallerySound::Start(request, err), nullptr);
        std::rewind(err);
        char line[512] = {};
        ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
        std::fclose(err);
        EXPECT_NE(std::string(line).find("NoSuchSheet.nbx: no such file"), std::string::npos)
            << line;
    }

} // namespace
} // namespace nd::test
