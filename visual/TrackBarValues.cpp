/*
 * Maps between a slider's integer positions and the double values they stand for, either linearly
 * or on a log curve. It also converts to and from relative fractions and dB positions. The value
 * range runs from minDouble to maxDouble * scale. The position span is kept at least 1, and a
 * value span that is not positive and finite reads as fraction 0.
 */
#include "visual/TrackBarValues.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>

namespace nd {
namespace track_bar_values {

    double Span(const DoubleTrackRange& r) { return r.maxDouble * r.scale - r.minDouble; }

    double PositionSpan(const DoubleTrackRange& r)
    {
        return std::max(1.0, static_cast<double>(r.max) - r.min);
    }

    // A logarithmic slider keeps a tenth of a decade below its bottom so the curve starts at 0.
    constexpr double kLogFloor = 0.1;

} // namespace track_bar_values

std::int32_t PositionOfValue(const DoubleTrackRange& range, double value)
{
    const double span = track_bar_values::Span(range);
    // A value outside the range gives a fraction outside 0..1; the clamp at the end holds the
    // position to min..max.
    double g = span > 0.0 && std::isfinite(span) ? (value - range.minDouble) / span : 0.0;
    if (!std::isfinite(g))
        g = g > 0.0 ? 1.0 : 0.0;
    if (range.log10)
        g = g > 0.0 ? std::max(0.0, std::log10(g + track_bar_values::kLogFloor) + 1.0) : 0.0;
    const double position = std::nearbyint(g * track_bar_values::PositionSpan(range) + range.min);
    return static_cast<std::int32_t>(std::clamp(position, double(range.min), double(range.max)));
}

double ValueOfPosition(const DoubleTrackRange& range, std::int32_t position)
{
    double f = (static_cast<double>(position) - range.min) / track_bar_values::PositionSpan(range);
    // This inverts the log curve, so position fraction 0 gives value fraction 0 and fraction 1
    // gives 0.9 of the span.
    if (range.log10)
        f = std::pow(10.0, f - 1.0) - track_bar_values::kLogFloor;
    return range.minDouble + track_bar_values::Span(range) * f;
}

double RelativeOfValue(const DoubleTrackRange& range, double value)
{
    const double width = range.maxDouble - range.minDouble;
    // A width of zero or less divides by 1 instead.
    return (value - range.minDouble) / (width > 0.0 ? width : 1.0);
}

double ValueOfRelative(const DoubleTrackRange& range, double relative)
{
    return range.minDouble + (range.maxDouble - range.minDouble) * relative;
}

std::int32_t DbSpanPositions(double dBMin, double dBMax)
{
    return std::max(1, RoundToInt(dBMax - dBMin));
}

std::int32_t PositionOfDb(double dB, double dBMin, std::int32_t max)
{
    // The position is the rounded number of dB above dBMin, held to 0..max; e.g. -6.4 dB with
    // dBMin -60 gives 53.6, so position 54.
    return std::clamp(RoundToInt(dB - dBMin), 0, max);
}

} // namespace nd
