/*
 * Tests how a player saves itself to a stream block and loads it back: file name, loop, play
 * channel, play flag and the start..stop window. PlayerState gathers those six settings so one
 * assertion compares a whole restored state, and PrintTo lets gtest print it on failure. Each load
 * names its version; blocks older than version 2 hold no window, and under ScopedSheetDescribing a
 * load keeps the stored values without opening the file. Every load is expected to consume its
 * block exactly, leaving no bytes over.
 */
#include "soundfiles/TzmDXTransFileIn.h"

#include "engine/SheetDescribing.h"
#include "engine/StreamPrimitives.h"
#include "soundfiles/FilePlayerKit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nd {
namespace {

    using test::FilePlayerGraph;
    using test::RampFrames;

    struct PlayerState {
        std::string file;
        bool loop = false;
        int channel = 0;
        bool play = false;
        std::int64_t start = 0, stop = 0;
        // Compares member by member, so one EXPECT_EQ checks all six settings.
        bool operator==(const PlayerState&) const = default;
    };

    // gtest finds this through argument-dependent lookup and prints a readable state instead of
    // raw bytes.
    void PrintTo(const PlayerState& s, std::ostream* out)
    {
        *out << s.file << " loop " << s.loop << " channel " << s.channel << " play " << s.play
             << " window " << s.start << ".." << s.stop;
    }

    PlayerState StateOf(const TzmDXTransFileIn& p)
    {
        return { p.zmDXFilename(), p.zmDXLoop(), p.zmDXPlayChannel(), p.zmDXPlay(),
            p.zmDXStartSampleCount(), p.zmDXStopSampleCount() };
    }

    class FilePlayerSheet : public testing::Test {
    protected:
        FilePlayerGraph g;
        TzmDXTransFileIn* file = g.AddPlayer("File1", 0);
        TzmDXTransFileIn* other = g.AddPlayer("File2", 1);
        const std::string stereo = g.Wave("stereo.wav", 2, RampFrames(2 * 5000)); // 5000 frames

        // File1's block playing the second channel of stereo in a loop over frames 1200..4000.
        MemoryStream SavedPlayingBlock()
        {
            // The file opens with the whole 0..5000 window; the 1200..4000 window lies inside it.
            file->SetzmDXFilename(stereo);
            file->SetzmDXPlayChannel(1);
            file->SetzmDXStopSampleCount(4000);
            file->SetzmDXStartSampleCount(1200);
            file->SetzmDXLoop(true);
            // Play is set last, so the saved block holds a playing state.
            file->SetzmDXPlay(true);
            MemoryStream block;
            file->SaveToStream(block);
            return block;
        }
    };

    TEST_F(FilePlayerSheet, theBlockRestoresFileLoopChannelPlayAndWindow)
    {
        MemoryStream block = SavedPlayingBlock();

        // Rewound, then loaded into the other player, so the state moves from File1 to File2.
        block.Seek(0);
        other->LoadFromStream(block, other->StreamVersion());
        // Nothing left over means the loader reads exactly as many bytes as the saver wrote.
        EXPECT_EQ(block.Remaining(), 0);
        EXPECT_EQ(StateOf(*other), (PlayerState { stereo, true, 1, true, 1200, 4000 }));
    }

    // A sheet that is only described (the dump) shows the player as stored, even when its file
    // is nowhere to be found, and opens nothing.
    TEST_F(FilePlayerSheet, aDescribedBlockShowsWhatItHoldsWithoutOpeningTheFile)
    {
        MemoryStream block = SavedPlayingBlock();
        // Deleting the wave file shows the described load does not need it.
        std::filesystem::remove(stereo);

        block.Seek(0);
        {
            // The scope closes before the checks, so describing covers only the load.
            const ScopedSheetDescribing describing;
            other->LoadFromStream(block, other->StreamVersion());
        }
        EXPECT_EQ(block.Remaining(), 0);
        EXPECT_EQ(StateOf(*other), (PlayerState { stereo, true, 1, true, 1200, 4000 }));
        EXPECT_EQ(other->ReaderCount(), 0);
    }

    // Loads the exact block the playing player just saved back into itself. The test expects the
    // one reader to stay and playback to continue at frame 1024: output sample n equals
    // interleaved element 2 × (1024 + n), the first channel of frame 1024 + n.
    TEST_F(FilePlayerSheet, loadingTheStateThePlayerIsInDoesNotRestartTheFile)
    {
        file->SetzmDXFilename(stereo);
        file->SetzmDXPlay(true);
        g.Render(1024);
        MemoryStream block;
        file->SaveToStream(block);
        block.Seek(0);
        file->LoadFromStream(block, file->StreamVersion());
        EXPECT_EQ(file->ReaderCount(), 1);
        const auto out = g.Render(512)[0];
        for (std::size_t n = 0; n < out.size(); ++n)
            ASSERT_EQ(out[n], test::Ramp(2 * (1024 + static_cast<std::int64_t>(n)))) << n;
    }

    struct VersionCase {
        int version;
        PlayerState expected;
    };

    TEST_F(FilePlayerSheet, olderBlocksStoreTheWindowIn32BitsOrNotAtAll)
    {
        // Blocks before version 2 have no window: the whole file plays.
        const VersionCase cases[] = { { 5, { stereo, false, 0, false, 300, 2500 } },
            { 1, { stereo, false, 0, false, 0, 5000 } } };
        for (const VersionCase& c : cases) {
            SCOPED_TRACE(c.version);
            MemoryStream block;
            // Calls the base class's SaveToStream so only the base part is written before the
            // hand-written fields.
            file->TzmDXNullCustom::SaveToStream(block);
            WriteString(block, stereo);
            WriteBool(block, false);
            // The channel as a word, then play; the two 32-bit ints after it are start and stop.
            WriteWord(block, 0);
            WriteBool(block, false);
            if (c.version >= 2) {
                WriteInt(block, 300);
                WriteInt(block, 2500);
            }
            block.Seek(0);
            // Dropping the file first keeps one case's window from carrying over into the next.
            other->SetzmDXFilename("");
            other->LoadFromStream(block, c.version);
            EXPECT_EQ(block.Remaining(), 0);
            EXPECT_EQ(StateOf(*other), c.expected);
        }
    }

} // namespace
} // namespace nd
