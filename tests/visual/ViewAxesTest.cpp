/*
 * Checks how LayoutAxes turns per-axis settings and an auto-scale factor into visible axes, each
 * with its start, end and tick points and labels. It also checks TickLabel's rounding and the
 * fixed screen offsets for titles and tick labels.
 */
#include "visual/ViewAxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::ViewAxesTest {

std::vector<std::string> Labels(const AxisLayout& axis)
{
    std::vector<std::string> labels;
    for (const auto& tick : axis.ticks)
        labels.push_back(tick.label);
    return labels;
}

TEST(ViewAxes, aCountOfZeroOrLessHidesTheAxis)
{
    AxesSettings settings;
    settings.count = { 0, 3, -2 };
    // Only axes with a positive count are returned, each tagged with its index, so y comes back
    // alone with three ticks.
    const auto axes = LayoutAxes(settings, { 1, 1, 1 });
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].axis, 1);
    EXPECT_EQ(axes[0].ticks.size(), 3u);
    EXPECT_EQ(axes[0].end, (Vec3 { 0, 3, 0 }));
}

TEST(ViewAxes, ticksCarryFixedLabelsWithTheUnitExceptAtZero)
{
    AxesSettings settings;
    settings.start = { -0.3, 0, 2 };
    settings.spacing = { 0.1, 0.5, 1 };
    settings.count = { 5, 3, 2 };
    settings.decimals = { 1, 2, -1 };
    settings.unit = { "", " s", "Hz" };
    const auto axes = LayoutAxes(settings, { 1, 1, 1 });
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(Labels(axes[0]), (std::vector<std::string> { "-0.3", "-0.2", "-0.1", "", "0.1" }))
        << "the tick reached by adding tenths is still at zero";
    EXPECT_EQ(Labels(axes[1]), (std::vector<std::string> { "", "0.50 s", "1.00 s" }));
    EXPECT_EQ(Labels(axes[2]), (std::vector<std::string> { "", "" })) << "negative decimals";
    // The z axis starts at 2 with spacing 1, so its second tick is at 3, and its negative decimals
    // blank both labels.
    EXPECT_EQ(axes[2].start, (Vec3 { 0, 0, 2 }));
    EXPECT_EQ(axes[2].ticks[1].point, (Vec3 { 0, 0, 3 }));
}

// With factor f the axis keeps its length on screen (its end is divided by f, the projection
// multiplies it back) and the labels read spacing / f apart.
TEST(ViewAxes, labelsFollowTheAutoScaleWhileTheAxisKeepsItsLength)
{
    AxesSettings settings;
    settings.spacing = { 2, 1, 1 };
    settings.count = { 4, 0, 0 };
    // With factor 4 the x end is 4 x 2 / 4 = 2, and tick 3 sits at 3 x 2 / 4 = 1.5. The label
    // values 0, 0.5, 1 and 1.5 print without decimals here.
    const auto axes = LayoutAxes(settings, { 4, 1, 1 });
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].end, (Vec3 { 2, 0, 0 }));
    EXPECT_EQ(Labels(axes[0]), (std::vector<std::string> { "", "0", "1", "2" }));
    EXPECT_EQ(axes[0].ticks[3].point, (Vec3 { 1.5, 0, 0 }));
}

TEST(ViewAxes, anAbsurdCountStopsAtTheTickLimit)
{
    AxesSettings settings;
    settings.count = { 2000000000, 1, 1 };
    const auto axes = LayoutAxes(settings, { 1, 1, 1 });
    // A count of two billion is capped at kMaxAxisTicks ticks.
    EXPECT_EQ(axes[0].ticks.size(), std::size_t(kMaxAxisTicks));
}

TEST(ViewAxes, tickLabelsRoundToTheirDecimals)
{
    EXPECT_EQ(TickLabel(3, 0, " s"), "3 s");
    EXPECT_EQ(TickLabel(2.345678, 3, ""), "2.346");
    // -0.001 rounds to zero at two decimals and prints without a minus sign.
    EXPECT_EQ(TickLabel(-0.001, 2, "dB"), "0.00dB");
    EXPECT_EQ(TickLabel(-12.5, 1, ""), "-12.5");
    // 22 characters is "0." plus 20 decimals, so the 100 requested are cut to 20.
    EXPECT_EQ(TickLabel(1.0 / 3, 100, "").size(), 22u) << "decimals are limited";
}

TEST(ViewAxes, titlesAndLabelsSitBesideTheirPoints)
{
    // Axis 0's title sits on its point, while the other axes shift by the first argument and by a
    // multiple of the second that depends on the axis.
    EXPECT_EQ(TitleOffset(0, 3, 4), (ScreenPoint { 0, 0 }));
    EXPECT_EQ(TitleOffset(1, 3, 4), (ScreenPoint { 3, -8 }));
    EXPECT_EQ(TitleOffset(2, 3, 4), (ScreenPoint { 3, -4 }));
    EXPECT_EQ(TickLabelOffset(0), (ScreenPoint { 2, 0 }));
    EXPECT_EQ(TickLabelOffset(1), (ScreenPoint { 2, -2 }));
    EXPECT_EQ(TickLabelOffset(2), (ScreenPoint { 0, 0 }));
}

} // namespace nd::ViewAxesTest
