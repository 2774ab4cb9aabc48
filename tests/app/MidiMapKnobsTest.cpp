// The curve editor's knob arithmetic: touching, inserting, moving within the neighbours,
// deleting while more than two remain, pulling out of the field, inverting.
#include "app/MidiMapKnobs.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A peak: 0 at X 0, 100 at X 64, and 0 again at X 127; several tests start from it.
    const TnblMidiMapSet kThree = { { 0, 0 }, { 64, 100 }, { 127, 0 } };

    TEST(MidiMapKnobs, APointerTouchesTheNearestKnobWithinReach)
    {
        struct Case {
            int x, y;
            std::optional<std::size_t> knob;
        };
        const TnblMidiMapSet close = { { 0, 0 }, { 5, 2 }, { 127, 100 } };
        // With knobs at X 0 and 5, the point (3,1) is 3 from knob 0 and 2 from knob 1 in X, so
        // knob 1 wins; (2,1) is nearer knob 0. One step past the reach in X misses.
        const Case cases[] = {
            { 0, 0, 0 },
            { 127 - kMidiKnobReach, 100 - kMidiKnobReach, 2 }, // the edge of reach
            { 3, 1, 1 }, // both in reach, the second nearer
            { 2, 1, 0 },
            { 127 - kMidiKnobReach - 1, 100, std::nullopt },
            { 127, 100 - kMidiKnobReach, 2 },
            { 64, 50, std::nullopt },
        };
        for (const Case& c : cases)
            EXPECT_EQ(MidiKnobAt(close, c.x, c.y), c.knob) << c.x << "," << c.y;
    }

    TEST(MidiMapKnobs, AKnobIsInsertedOnlyStrictlyInsideTheCurveAtAFreeX)
    {
        struct Case {
            TnblMidiMapSet before;
            int x, y;
            std::optional<std::size_t> index;
            TnblMidiMapSet after;
        };
        const TnblMidiMapSet inner = { { 10, 0 }, { 100, 100 } };
        // Traced: an insert at (100,120) in kThree lands at index 2 with Y clamped to 100, and one
        // at (1,-5) gets Y 0; X must lie strictly between the first and last knobs' X and match no
        // knob.
        const Case cases[] = {
            { DefaultMidiMap(), 30, 70, 1, { { 0, 0 }, { 30, 70 }, { 127, 100 } } },
            { kThree, 100, 120, 2, { { 0, 0 }, { 64, 100 }, { 100, 100 }, { 127, 0 } } },
            { kThree, 1, -5, 1, { { 0, 0 }, { 1, 0 }, { 64, 100 }, { 127, 0 } } },
            { kThree, 64, 20, std::nullopt, kThree }, // a knob has that X
            { inner, 10, 50, std::nullopt, inner }, // not before the first
            { inner, 5, 50, std::nullopt, inner },
            { inner, 100, 50, std::nullopt, inner }, // not after the last
            { inner, 120, 50, std::nullopt, inner },
        };
        for (const Case& c : cases) {
            TnblMidiMapSet map = c.before;
            // The map is compared as well, so a refused insert must leave it unchanged.
            EXPECT_EQ(InsertMidiKnob(map, c.x, c.y), c.index) << c.x << "," << c.y;
            EXPECT_EQ(map, c.after) << c.x << "," << c.y;
        }
    }

    TEST(MidiMapKnobs, ADraggedKnobStaysStrictlyBetweenItsNeighboursAndInsideTheField)
    {
        struct Case {
            std::size_t knob;
            int x, y;
            TnblMidiMapPoint at;
        };
        // Knob 1 of kThree is held to X 1..126, between its neighbours at 0 and 127; knob 0
        // reaches 63 and knob 2 goes no lower than 65, one away from knob 1's 64; Y is clamped to
        // 0..100.
        const Case cases[] = {
            { 1, 30, 40, { 30, 40 } },
            { 1, 0, 50, { 1, 50 } }, // not onto the first knob's X
            { 1, -20, 50, { 1, 50 } },
            { 1, 127, 50, { 126, 50 } }, // not onto the last knob's X
            { 1, 64, 130, { 64, 100 } },
            { 1, 64, -3, { 64, 0 } },
            { 0, -9, 10, { 0, 10 } }, // the first knob from 0
            { 0, 70, 10, { 63, 10 } },
            { 2, 200, 10, { 127, 10 } }, // the last knob up to 127
            { 2, 10, 10, { 65, 10 } },
        };
        for (const Case& c : cases) {
            TnblMidiMapSet map = kThree;
            MoveMidiKnob(map, c.knob, c.x, c.y);
            TnblMidiMapSet expected = kThree; // the others stay
            expected[c.knob] = c.at;
            EXPECT_EQ(map, expected) << c.knob << " to " << c.x << "," << c.y;
        }
    }

    TEST(MidiMapKnobs, KnobsGoOnlyWhileMoreThanTwoRemain)
    {
        TnblMidiMapSet map = kThree;
        // Index 3 is past the end of three knobs, so nothing is deleted; once two remain, no index
        // deletes.
        EXPECT_FALSE(DeleteMidiKnob(map, 3));
        EXPECT_TRUE(DeleteMidiKnob(map, 0));
        EXPECT_EQ(map, (TnblMidiMapSet { { 64, 100 }, { 127, 0 } }));
        EXPECT_FALSE(DeleteMidiKnob(map, 0));
        EXPECT_FALSE(DeleteMidiKnob(map, 1));
        EXPECT_EQ(map.size(), 2u);
    }

    TEST(MidiMapKnobs, AKnobIsPulledOutOnlyBeyondTheFieldsMargin)
    {
        struct Case {
            int x, y;
            bool out;
        };
        // The field is X 0..127 by Y 0..100; a point exactly kMidiKnobPullOut outside still counts
        // as in, one more is out.
        const int m = kMidiKnobPullOut;
        const Case cases[] = {
            { 0, 0, false },
            { -m, -m, false },
            { 127 + m, 100 + m, false },
            { -m - 1, 50, true },
            { 127 + m + 1, 50, true },
            { 64, -m - 1, true },
            { 64, 100 + m + 1, true },
        };
        for (const Case& c : cases)
            EXPECT_EQ(MidiKnobPulledOut(c.x, c.y), c.out) << c.x << "," << c.y;
    }

    TEST(MidiMapKnobs, InvertingTurnsEveryPercentageUpsideDown)
    {
        TnblMidiMapSet map = { { 0, 0 }, { 40, 30 }, { 127, 100 } };
        // Each Y becomes 100 minus Y and each X stays, so 30 turns into 70.
        InvertMidiKnobs(map);
        EXPECT_EQ(map, (TnblMidiMapSet { { 0, 100 }, { 40, 70 }, { 127, 0 } }));
        map = DefaultMidiMap();
        InvertMidiKnobs(map);
        // Inverting the default map gives exactly InvertedMidiMap.
        EXPECT_EQ(map, InvertedMidiMap());
    }

} // namespace
} // namespace nd::test
