// The points of a scale node's curve: where new points go, how an input level is kept between
// its neighbours, that every edit is a change of the node, and the text form of the points.
#include "nodes/TzmDXTransScale.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace nd::test {
namespace {

    struct Points : testing::Test {
        Component form { nullptr };
        TzmDXTransScale* node = new TzmDXTransScale(&form);
        // This is a reference into the node's point collection. The tests edit the points through
        // it and watch the node's change notifications.
        TzmDXScalePoints& points = node->zmDXPoints();
        int changes = 0;
        void SetUp() override
        {
            // Counts the node's change notifications, which the tests compare with the number of
            // real edits.
            node->zmOnChange = [this](Component*) { ++changes; };
        }
    };

    TEST_F(Points, aNewPointStartsOneDecibelAboveTheLastWithOutputEqualToInput)
    {
        // With no points yet, the first one starts at 0 dB.
        EXPECT_EQ(points.Add().zmDXInputdB(), 0.0);
        points.Item(0).SetzmDXInputdB(-30.0);
        // The new point is placed 1 dB above the last one, −30 + 1 = −29, with its output equal to
        // its input.
        const TzmDXScalePoint& second = points.Add();
        EXPECT_EQ(second.zmDXInputdB(), -29.0);
        EXPECT_EQ(second.zmDXOutputdB(), -29.0);
        EXPECT_TRUE(second.zmDXCanDelete());
        EXPECT_EQ(second.Index(), 1);
    }

    TEST_F(Points, anInputLevelStaysOneDecibelAwayFromItsNeighbours)
    {
        points.Add().SetzmDXInputdB(-40.0);
        points.Add().SetzmDXInputdB(0.0);
        points.Add().SetzmDXInputdB(20.0);
        TzmDXScalePoint& middle = points.Item(1);
        // The neighbours are at −40 and 20, so the middle point is held within −39 to 19. −60
        // becomes −39, 35 becomes 19, and NaN leaves 19 in place.
        middle.SetzmDXInputdB(-60.0);
        EXPECT_EQ(middle.zmDXInputdB(), -39.0);
        middle.SetzmDXInputdB(35.0);
        EXPECT_EQ(middle.zmDXInputdB(), 19.0);
        middle.SetzmDXInputdB(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(middle.zmDXInputdB(), 19.0);
    }

    TEST_F(Points, editingAPointIsAChangeOfTheNodeAndOnlyARealChangeCounts)
    {
        TzmDXScalePoint& p = points.Add();
        p.SetzmDXOutputdB(-3.0);
        p.SetzmDXOutputdB(-3.0);
        p.SetzmDXCanDelete(false);
        p.SetzmDXInputdB(5.0);
        // Three changes are counted. The repeated −3.0 changes nothing and adds no notification.
        EXPECT_EQ(changes, 3);
        EXPECT_TRUE(node->Changed());
    }

    TEST_F(Points, resetInsertAndFindSegmentWorkOnTheCurve)
    {
        // ResetPoints counts as one change. It leaves two points: the first cannot be deleted and
        // the last sits at 40 dB.
        node->ResetPoints();
        EXPECT_EQ(changes, 1);
        ASSERT_EQ(points.Count(), 2);
        EXPECT_FALSE(points.Item(0).zmDXCanDelete());
        EXPECT_EQ(points.Item(1).zmDXInputdB(), 40.0);

        struct Case {
            double x;
            int segment;
        };
        // The case table traced: x = 0 and x = 39 lie in segment 1. x = 40 and x = −100 give −1,
        // and so does x = −90.
        for (const Case c :
            { Case { -90, -1 }, Case { -100, -1 }, Case { 40, -1 }, Case { 0, 1 }, Case { 39, 1 } })
            EXPECT_EQ(node->FindSegment(c.x), c.segment) << c.x;

        // The arguments are output first, then input, so the new point sits at −10 dB in and −6 dB
        // out. 0 dB then falls in segment 2.
        node->InsertPoint(-6.0, -10.0);
        ASSERT_EQ(points.Count(), 3);
        EXPECT_EQ(points.Item(1).zmDXInputdB(), -10.0);
        EXPECT_EQ(points.Item(1).zmDXOutputdB(), -6.0);
        EXPECT_EQ(node->FindSegment(0), 2);
        node->InsertPoint(0.0, -10.0); // on a point: nothing
        node->InsertPoint(0.0, 50.0); // beyond the last: nothing
        EXPECT_EQ(points.Count(), 3);
        // Only ResetPoints and the one real insert are counted.
        EXPECT_EQ(changes, 2);
    }

    TEST_F(Points, assignCopiesPointsAndModeAsOneChange)
    {
        auto* other = new TzmDXTransScale(&form);
        other->ResetPoints();
        other->zmDXPoints().Item(1).SetzmDXOutputdB(-3.0);
        other->SetzmDXMode(TDXScaleMode::stmLimitMorph);
        // Assign copies both the points and the mode but reports them as a single change.
        node->Assign(*other);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(node->zmDXMode(), TDXScaleMode::stmLimitMorph);
        EXPECT_TRUE(points.SameAs(other->zmDXPoints()));
    }

    TEST_F(Points, theTextFormRoundTripsAndABadLineChangesNothing)
    {
        // Each line holds input, output and the deletable flag. The text read back has no trailing
        // newline.
        node->SetzmDXPointsText("-90 -90 false\n-20 -20 true\n40 -20 false\n");
        EXPECT_EQ(node->zmDXPointsText(), "-90 -90 false\n-20 -20 true\n40 -20 false");
        for (const char* bad :
            { "-90 -90", "-90 x false", "-90 -90 maybe", "1 2 true extra", "nan 0 true" })
            EXPECT_THROW(node->SetzmDXPointsText(bad), std::invalid_argument) << bad;
        // After every rejected text the three earlier points are still in place.
        EXPECT_EQ(points.Count(), 3);
        node->SetzmDXPointsText("0 0 true\n-10 -10 true"); // out of order: raised above the first
        // The second line's −10 is raised to 1 dB above the first point: 0 + 1 = 1.
        EXPECT_EQ(points.Item(1).zmDXInputdB(), 1.0);
    }

} // namespace
} // namespace nd::test
