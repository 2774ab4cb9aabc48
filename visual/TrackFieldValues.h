// TrackFieldValues: an X/Y field axis read as a double: position kFieldMin shows the minimum,
// kFieldMax shows maximum x scale. Plain arithmetic, no Qt.
// Thread: any; no allocation.
#pragma once

#include <optional>

namespace nd {

inline constexpr double kFieldSmallestScale = 0.00001;

// The range of one axis. The field's setters keep it finite with minimum <= maximum and scale at
// least kFieldSmallestScale; Span() may still be 0 or below when the scale shrinks the top below
// the minimum.
struct FieldValueRange {
    double minimum = 0.0;
    double maximum = 1.0;
    double scale = 1.0;
    double Span() const { return maximum * scale - minimum; }
};

// The position showing a value, rounded to nearest and clamped; kFieldMin when the span is 0 or
// below. A NaN value is refused (no position); infinite values land on the ends.
std::optional<int> PositionOfValue(const FieldValueRange& range, double value);

// The value a position shows.
double ValueOfPosition(const FieldValueRange& range, int position);

// Whether a range may be taken: all finite, with a finite span.
bool IsUsableRange(const FieldValueRange& range);

} // namespace nd
