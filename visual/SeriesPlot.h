// SeriesPlot: the polyline a 2D view draws for a series of samples held in a ring. However long
// the series, each pixel column gets at most one stroke from the smallest to the largest sample
// it covers, so a long capture costs a few points per column.
// Thread: any; pure arithmetic (allocates the result).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nd {

// Amplitudes are held this many pixels from the origin at most, so extreme values pile up at the
// edge instead of overflowing the drawing.
inline constexpr double kMaxPlotAmplitudePixels = 5000.0;

struct PlotPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PlotPoint&) const = default;
};

struct PlotArea {
    std::int32_t width = 1; // inner width W (columns 0 .. W)
    std::int32_t height = 1; // inner height H
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    double scaleX = 1.0; // samples per column factor
    double scaleY = 1.0; // amplitude factor
    double fullScale = 32767.0; // the sample value drawn H * scaleY pixels above the origin
};

// The ring index column c maps to, for count samples from start on.
std::int64_t ColumnSampleIndex(const PlotArea& area, std::int64_t column, std::int64_t ringLength,
    std::int64_t count, std::int64_t start);

// The y pixel of a sample value.
std::int32_t SampleRow(const PlotArea& area, double value);

// The points to join, first to last (the first is where the pen starts): count samples of ring
// from start on, wrapping at the end of the ring. A count beyond the ring is held to the ring.
std::vector<PlotPoint> PlotSeries(const PlotArea& area, std::span<const std::int32_t> ring,
    std::int64_t count, std::int64_t start);

} // namespace nd
