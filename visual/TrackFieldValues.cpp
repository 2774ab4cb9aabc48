/*
 * Converts between an axis value and a field position linearly over the range's Span(), with
 * positions clamped to kFieldMin ... kFieldMax.
 */
#include "visual/TrackFieldValues.h"

#include "engine/Numbers.h"
#include "visual/TrackFieldGeometry.h"

#include <algorithm>
#include <cmath>

namespace nd {

std::optional<int> PositionOfValue(const FieldValueRange& range, double value)
{
    if (std::isnan(value))
        return std::nullopt;
    const double span = range.Span();
    if (!(span > 0))
        return kFieldMin;
    // Clamping the value first keeps the fraction in 0 ... 1 even for infinite values.
    const double fraction
        = (std::clamp(value, range.minimum, range.minimum + span) - range.minimum) / span;
    // With minimum 0, maximum 1 and scale 2 the span is 2, so value 0.5 gives fraction 0.25 and
    // position 250.
    return std::clamp(
        RoundToInt((kFieldMax - kFieldMin) * fraction) + kFieldMin, kFieldMin, kFieldMax);
}

double ValueOfPosition(const FieldValueRange& range, int position)
{
    // The position is clamped first; a span of 0 makes every position show the minimum.
    return range.minimum
        + range.Span() * (std::clamp(position, kFieldMin, kFieldMax) - kFieldMin)
        / (kFieldMax - kFieldMin);
}

bool IsUsableRange(const FieldValueRange& range)
{
    return std::isfinite(range.minimum) && std::isfinite(range.maximum)
        && std::isfinite(range.scale) && std::isfinite(range.Span());
}

} // namespace nd
