/*
 * Tests the window helpers on plain values. MoveWindowStart and MoveWindowStop clamp a start..stop
 * window into a file of the given length and keep at least one frame; with lock set they keep the
 * window's length. MemoryLoopFrames gives how many frames a loop plays from memory, 0 meaning it
 * streams. PositionAfterWindowChange gives the frame playback goes on from after the window
 * changes.
 */
#include "soundfiles/FileInWindow.h"

#include <gtest/gtest.h>

#include <limits>

namespace nd {

// Found by argument-dependent lookup, so it lives beside FileInWindow; static keeps it here.
static void PrintTo(const FileInWindow& w, std::ostream* out) { *out << w.start << ".." << w.stop; }

namespace {

    struct MoveCase {
        const char* what;
        bool moveStart; // else the stop
        bool lock;
        FileInWindow before;
        std::int64_t frame;
        FileInWindow after;
    };

    TEST(FileInWindow, movingStartOrStopKeepsTheWindowInsideTheFile)
    {
        constexpr std::int64_t kLength = 1200;
        constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
        // "Locked start": length 1000 from 500 would end at 1500 > 1200, so the window shifts to
        // 200..1200. "Start beyond the stop": 1100 drags the stop to 1100 and leaves 1099..1100.
        const MoveCase cases[] = {
            { "start moves freely", true, false, { 0, 1000 }, 300, { 300, 1000 } },
            { "start beyond the stop drags the stop", true, false, { 0, 1000 }, 1100,
                { 1099, 1100 } },
            { "start at the end leaves one frame", true, false, { 0, 1000 }, 5000, { 1199, 1200 } },
            { "start before the file", true, false, { 100, 1000 }, -5, { 0, 1000 } },
            { "locked start keeps the length", true, true, { 0, 1000 }, 500, { 200, 1200 } },
            { "stop moves freely", false, false, { 100, 1000 }, 700, { 100, 700 } },
            { "stop before the start pushes the start", false, false, { 500, 1000 }, 300,
                { 299, 300 } },
            { "stop beyond the file", false, false, { 0, 1000 }, kFar, { 0, 1200 } },
            { "stop at zero leaves one frame", false, false, { 0, 1000 }, 0, { 0, 1 } },
            { "locked stop keeps the length", false, true, { 0, 1000 }, 800, { 1, 1001 } },
            { "locked stop within the file", false, true, { 100, 300 }, 1000, { 800, 1000 } },
        };
        for (const MoveCase& c : cases) {
            const FileInWindow w = c.moveStart ? MoveWindowStart(c.before, c.frame, kLength, c.lock)
                                               : MoveWindowStop(c.before, c.frame, kLength, c.lock);
            // An empty window is reported on its own besides the comparison.
            if (w.stop == w.start)
                ADD_FAILURE() << c.what << ": empty window";
            EXPECT_EQ(w, c.after) << c.what;
        }
    }

    TEST(FileInWindow, anEmptyFileKeepsAnEmptyWindow)
    {
        // With a length of 0 the window stays 0..0 and the one-frame minimum does not apply.
        EXPECT_EQ(MoveWindowStop({ 0, 0 }, 100, 0, false), (FileInWindow { 0, 0 }));
        EXPECT_EQ(MoveWindowStart({ 0, 0 }, 100, 0, true), (FileInWindow { 0, 0 }));
    }

    TEST(FileInWindow, onlyShortLoopsPlayFromMemoryAndNeverFewerThanFourFrames)
    {
        // 3 frames are raised to 4; 15 frames fit under the 16-frame buffer; 16 frames do not, so
        // 0 means streaming; without a loop the result is always 0.
        EXPECT_EQ(MemoryLoopFrames({ 10, 13 }, true, 16), 4);
        EXPECT_EQ(MemoryLoopFrames({ 10, 25 }, true, 16), 15);
        EXPECT_EQ(MemoryLoopFrames({ 10, 26 }, true, 16), 0);
        EXPECT_EQ(MemoryLoopFrames({ 10, 13 }, false, 16), 0);
    }

    TEST(FileInWindow, playbackGoesOnWhereItIsUnlessTheWindowLeftIt)
    {
        const FileInWindow w { 100, 200 };
        EXPECT_EQ(PositionAfterWindowChange(150, w, true), 150);
        EXPECT_EQ(PositionAfterWindowChange(200, w, true), 200);
        // Before the start playback jumps to the start; a frame at stop counts as inside. Past
        // stop a loop goes back to the start, but without a loop the frame is kept.
        EXPECT_EQ(PositionAfterWindowChange(50, w, true), 100);
        EXPECT_EQ(PositionAfterWindowChange(250, w, true), 100);
        EXPECT_EQ(PositionAfterWindowChange(50, w, false), 100);
        EXPECT_EQ(PositionAfterWindowChange(250, w, false), 250) << "ends or wraps there";
    }

} // namespace
} // namespace nd
