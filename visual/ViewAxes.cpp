#include "visual/ViewAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nd {

namespace ViewAxes {

    // Printf takes at most this many decimals from us; more would only print noise.
    constexpr int kMaxLabelDecimals = 20;

    Vec3 OnAxis(int axis, double value) noexcept
    {
        Vec3 p;
        p[axis] = value;
        return p;
    }

} // namespace ViewAxes

std::string TickLabel(double value, int decimals, const std::string& unit)
{
    char text[400];
    const int digits = std::clamp(decimals, 0, ViewAxes::kMaxLabelDecimals);
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    std::string label = text;
    // A value that rounds to zero reads "0", not "-0".
    if (label.front() == '-' && label.find_first_not_of("-0.") == std::string::npos)
        label.erase(0, 1);
    return label + unit;
}

std::vector<AxisLayout> LayoutAxes(const AxesSettings& settings, const Vec3& factor)
{
    std::vector<AxisLayout> axes;
    for (int i = 0; i < kAxisCount; ++i) {
        const int count = std::min(settings.count[i], kMaxAxisTicks);
        if (count <= 0)
            continue;
        const double f = factor[i] != 0 ? factor[i] : 1.0;
        AxisLayout layout;
        layout.axis = i;
        layout.start = ViewAxes::OnAxis(i, settings.start[i]);
        layout.end = ViewAxes::OnAxis(i, (settings.start[i] + settings.spacing[i] * count) / f);
        const double step = settings.spacing[i] / f;
        for (int k = 0; k < count; ++k) {
            // From the start each time, so a tick meant to sit at 0 is not left a hair off it.
            const double q = settings.start[i] + k * step;
            const bool atZero = std::fabs(q) <= 1e-9 * std::fabs(step);
            AxisTick tick { ViewAxes::OnAxis(i, q), {} };
            if (settings.decimals[i] >= 0 && !atZero)
                tick.label = TickLabel(q, settings.decimals[i], settings.unit[i]);
            layout.ticks.push_back(std::move(tick));
        }
        axes.push_back(std::move(layout));
    }
    return axes;
}

ScreenPoint TitleOffset(int axis, int halfWidth, int halfHeight) noexcept
{
    switch (axis) {
    case 1:
        return { halfWidth, -2 * halfHeight };
    case 2:
        return { halfWidth, -halfHeight };
    default:
        return { 0, 0 };
    }
}

ScreenPoint TickLabelOffset(int axis) noexcept
{
    switch (axis) {
    case 0:
        return { 2, 0 };
    case 1:
        return { 2, -2 };
    default:
        return { 0, 0 };
    }
}

} // namespace nd
