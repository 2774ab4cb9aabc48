/*
 * Checks the plot arithmetic. One part places a panel's origin inside its border in pixels. The
 * other turns a ring of samples into points per column, holding the minimum and maximum of the
 * samples each column covers. OriginPixel is held to kMaxOriginPixels for huge offsets and gives 0
 * for NaN. PlotSeries reads count samples from start, wrapping round the ring, and uses SampleRow
 * to put each value on a row. SampleRow measures up from originY, in height units scaled by value
 * over full scale and by scaleY.
 */
#include "visual/SeriesPlot.h"
#include "visual/ViewOrigin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace nd {

TEST(ViewOrigin, innerExtentAndOriginInPercentOfTheInnerSize)
{
    // The inner extent is the size less the border on both sides, 100 - 2 * 10 = 80, and is held
    // at 1 when that comes out at zero or below.
    EXPECT_EQ(InnerExtent(100, 10), 80);
    EXPECT_EQ(InnerExtent(20, 10), 1) << "never zero";
    EXPECT_EQ(InnerExtent(5, 10), 1);

    struct Case {
        double offset, home;
        std::int32_t size, border, expected;
    };
    // Offset and home add up as a percentage of the inner size. For example, (10 + 5) % of 80 =
    // 12, and (-10000 + 50) % of 80 = -7960. The panel of 15 fits (15 - 20) * 50 % = -2.5, so it
    // is not held to InnerExtent's 1.
    const Case cases[] = {
        { 0, 50, 100, 10, 40 },
        { 10, 5, 100, 10, 12 },
        { -10000, 50, 100, 10, -7960 },
        { 0, 50, 15, 10, -2 }, // a panel smaller than its border: ties round to even
        { 1e300, 50, 100, 10, kMaxOriginPixels },
        { -1e300, 0, 100, 10, -kMaxOriginPixels },
        { std::numeric_limits<double>::quiet_NaN(), 50, 100, 10, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OriginPixel(c.offset, c.home, c.size, c.border), c.expected)
            << c.offset << " " << c.home << " " << c.size;
}

// Rows for these cases: origin y 50, height 100, full scale 100, so a value v sits at 50 - v.
TEST(SeriesPlot, eachColumnGetsTheMinimumAndMaximumOfTheSamplesItCovers)
{
    const std::vector<std::int32_t> ring = { 10, -20, 30, -40, 50, -60, 70, -80 };
    PlotArea area;
    area.width = 4;
    area.height = 100;
    area.originX = 0;
    area.originY = 50;
    area.fullScale = 100;

    struct Case {
        const char* what;
        double scaleX;
        std::int64_t count, start;
        std::vector<PlotPoint> expected;
    };
    // Every expected row is 50 - v; for example, -60 lands on row 110 and 70 on row -20. Column 4
    // lies one past the width of 4.
    const std::vector<Case> cases = {
        { "whole ring", 1, 8, 0,
            { { 0, 40 }, { 1, 70 }, { 1, 40 }, { 2, 90 }, { 2, 20 }, { 3, 0 }, { 3, 0 }, { 4, 110 },
                { 4, -20 } } },
        { "a count beyond the ring is held to it", 1, 100, 0,
            { { 0, 40 }, { 1, 70 }, { 1, 40 }, { 2, 90 }, { 2, 20 }, { 3, 0 }, { 3, 0 }, { 4, 110 },
                { 4, -20 } } },
        { "newest four, wrapping; a repeated index is one point", 1, 4, 6,
            { { 0, -20 }, { 1, -20 }, { 1, -20 }, { 2, 130 }, { 2, 130 }, { 3, 40 }, { 4, 40 },
                { 4, 40 } } },
        { "a negative start wraps the same way", 1, 4, -2,
            { { 0, -20 }, { 1, -20 }, { 1, -20 }, { 2, 130 }, { 2, 130 }, { 3, 40 }, { 4, 40 },
                { 4, 40 } } },
        { "twice the samples per column stops once all are walked", 2, 8, 0,
            { { 0, 40 }, { 1, 90 }, { 1, 20 }, { 2, 110 }, { 2, -20 }, { 3, 130 }, { 3, 130 } } },
        { "nothing to plot", 1, 0, 0, {} },
    };
    for (const Case& c : cases) {
        area.scaleX = c.scaleX;
        EXPECT_EQ(PlotSeries(area, ring, c.count, c.start), c.expected) << c.what;
    }
    // An empty ring yields no points, even though a count of 8 is asked for.
    EXPECT_TRUE(PlotSeries(area, {}, 8, 0).empty()) << "an empty ring";
}

TEST(SeriesPlot, amplitudesAreHeldAtTheClampAndAMissingFullScaleNeverDivides)
{
    PlotArea area;
    area.height = 100;
    area.originY = 50;
    area.fullScale = 1;
    // An amplitude of 2e9 at full scale 1 would put the row far off; its distance from originY is
    // held at 5000 in either direction.
    EXPECT_EQ(SampleRow(area, 2e9), 50 - 5000);
    EXPECT_EQ(SampleRow(area, -2e9), 50 + 5000);
    area.fullScale = 0;
    // A full scale of 0 acts like 1: 0.25 of height 100 is 25 rows, and 50 - 25 = 25.
    EXPECT_EQ(SampleRow(area, 0.25), 25);
    area.fullScale = 200;
    area.scaleY = 0.4;
    // 100 / 200 of height 100 is 50 rows, scaled by 0.4 to 20.
    EXPECT_EQ(SampleRow(area, 100), 50 - 20);
}

} // namespace nd
