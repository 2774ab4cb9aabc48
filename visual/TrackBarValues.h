// TrackBarValues: how a value slider's number maps to its integer position and back, linearly,
// logarithmically or in whole decibels. Qt-free so it can be tested as tables.
// Thread: any; no allocation.
#pragma once

#include <cstdint>

namespace nd {

// The span of a value slider: the value minDouble stands at position min, and the range ends at
// maxDouble * scale.
struct DoubleTrackRange {
    double minDouble = 0.0;
    double maxDouble = 1.0;
    double scale = 1.0;
    bool log10 = false;
    std::int32_t min = 0;
    std::int32_t max = 1000;
};

// The position of a value, clamped to the range. A value that is no finite number has no
// position: callers refuse it before asking. An empty or endless span puts every value at min.
std::int32_t PositionOfValue(const DoubleTrackRange& range, double value);
// The value a position stands for. The logarithmic top end stands for 90 % of the span, so
// PositionOfValue of any larger value is the top.
double ValueOfPosition(const DoubleTrackRange& range, std::int32_t position);
// Where a value lies between minDouble and maxDouble (the wheel's measure), and back.
double RelativeOfValue(const DoubleTrackRange& range, double value);
double ValueOfRelative(const DoubleTrackRange& range, double relative);

// A level slider: position 0 is dBMin, each step one dB.
std::int32_t DbSpanPositions(double dBMin, double dBMax);
// The position of a level, clamped to 0 .. max (so anything at or below dBMin is 0, "Mute").
std::int32_t PositionOfDb(double dB, double dBMin, std::int32_t max);

} // namespace nd
