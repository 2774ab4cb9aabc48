/*
 * Turns a ring of samples into the polyline a view draws. ColumnSampleIndex maps each pixel column
 * to a ring index, and SampleRow turns a sample into a clamped y pixel. PlotSeries walks the
 * columns from left to right. A column that lands on the same index as the one before gets one
 * point, and a column that moves on gets a low and a high point over the samples it passed. The
 * walked counter stops the scan after count samples, so it never laps the ring.
 */
#include "visual/SeriesPlot.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>

namespace nd {

namespace SeriesPlot {

    std::int64_t Wrap(std::int64_t index, std::int64_t length)
    {
        // In C++ the remainder takes the sign of index, so a negative remainder is moved up by
        // length; e.g. Wrap(-3, 10) gives -3 % 10 = -3, then 7. Callers pass a non-zero length.
        const std::int64_t r = index % length;
        return r < 0 ? r + length : r;
    }

} // namespace SeriesPlot

std::int64_t ColumnSampleIndex(const PlotArea& area, std::int64_t column, std::int64_t ringLength,
    std::int64_t count, std::int64_t start)
{
    // A width of 0 or less counts as 1.
    const double width = std::max(1, area.width);
    // Example: width 100, count 201 and scaleX 1 put column 50 at 50 / 100 * 200 = 100 samples
    // past start, and column W at count - 1.
    const double step
        = static_cast<double>(column) / width * static_cast<double>(count - 1) * area.scaleX;
    // The scale is bounded, so the step fits 64 bits; NaN from a damaged scale reads as 0.
    const double rounded = std::isfinite(step) ? std::nearbyint(step) : 0.0;
    return SeriesPlot::Wrap(start + static_cast<std::int64_t>(rounded), ringLength);
}

std::int32_t SampleRow(const PlotArea& area, double value)
{
    // A scale without a level draws as if full scale were 1, never dividing by zero.
    const double full = area.fullScale > 0 ? area.fullScale : 1.0;
    // Larger values go up the screen. Example: fullScale 32767, height 100, scaleY 1 and value
    // 16384 give about 50 pixels, so the row is originY - 50.
    const double pixels = std::clamp(value / full * area.height * area.scaleY,
        -kMaxPlotAmplitudePixels, kMaxPlotAmplitudePixels);
    return area.originY - RoundToInt(pixels);
}

std::vector<PlotPoint> PlotSeries(const PlotArea& area, std::span<const std::int32_t> ring,
    std::int64_t count, std::int64_t start)
{
    const auto length = static_cast<std::int64_t>(ring.size());
    // Holding count to the ring means an empty ring or a count of 0 or less returns no points.
    count = std::min(count, length);
    std::vector<PlotPoint> points;
    if (count <= 0)
        return points;
    auto sample = [&](std::int64_t i) { return ring[static_cast<std::size_t>(i)]; };

    // Column 0 sets where the pen starts.
    std::int64_t previous = ColumnSampleIndex(area, 0, length, count, start);
    points.push_back({ area.originX, SampleRow(area, sample(previous)) });
    std::int64_t walked = 0;
    for (std::int64_t c = 1; c <= area.width && walked < count; ++c) {
        const std::int32_t x = area.originX + static_cast<std::int32_t>(c);
        const std::int64_t index = ColumnSampleIndex(area, c, length, count, start);
        // With more columns than samples, neighbouring columns share one index and each gets a
        // single point at that sample.
        if (index == previous) {
            points.push_back({ x, SampleRow(area, sample(index)) });
            continue;
        }
        // The range runs from previous up to but not including index, wrapping forward. The next
        // column starts at index, so walked counts each sample once.
        std::int32_t low = sample(previous);
        std::int32_t high = low;
        for (std::int64_t i = previous; i != index && walked < count;
             i = SeriesPlot::Wrap(i + 1, length)) {
            low = std::min(low, sample(i));
            high = std::max(high, sample(i));
            ++walked;
        }
        points.push_back({ x, SampleRow(area, low) });
        points.push_back({ x, SampleRow(area, high) });
        previous = index;
    }
    return points;
}

} // namespace nd
