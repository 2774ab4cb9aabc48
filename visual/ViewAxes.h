// ViewAxes: where a 3D view draws its three axes, their ticks and labels. The drawn axis keeps its
// length on screen while the labels follow the auto-scale factor.
// Thread: GUI; allocates the layout.
#pragma once

#include "visual/ViewMatrix.h"
#include "visual/ViewProjection.h"

#include <array>
#include <string>
#include <vector>

namespace nd {

// A count beyond this draws no more ticks: more than any view has pixels, and a sheet with an
// absurd count must not stall the GUI.
inline constexpr int kMaxAxisTicks = 1000;

struct AxesSettings {
    Vec3 start {};
    Vec3 spacing { 1, 1, 1 };
    std::array<int, 3> count { 5, 5, 5 }; // 0 or less: the axis is hidden
    std::array<int, 3> decimals { 0, 0, 0 }; // negative: no tick labels
    std::array<std::string, 3> unit {};
};

struct AxisTick {
    Vec3 point;
    std::string label; // empty: none
};

struct AxisLayout {
    int axis = 0;
    Vec3 start;
    Vec3 end;
    std::vector<AxisTick> ticks;
};

// The visible axes, x first. factor: the auto-scale factor per axis.
std::vector<AxisLayout> LayoutAxes(const AxesSettings& settings, const Vec3& factor);

// A tick value in fixed notation with the given decimals, then the unit.
std::string TickLabel(double value, int decimals, const std::string& unit);

// Pixel offset of an axis title from the axis end, from half the width and height of the
// letter "X".
ScreenPoint TitleOffset(int axis, int halfWidth, int halfHeight) noexcept;
// Pixel offset of a tick label from its tick.
ScreenPoint TickLabelOffset(int axis) noexcept;

} // namespace nd
