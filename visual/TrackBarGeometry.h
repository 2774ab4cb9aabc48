// TrackBarGeometry: where a slider's groove, wheel strip, thumb and selection band lie, and how a
// position maps to a pixel along the groove and back. Qt-free so it can be tested as tables.
// Thread: any; no allocation.
#pragma once

#include <cstdint>

namespace nd {

enum class TzmDXTrackBarOrientation { zmtHorizontal, zmtVertical };

// A rectangle with exclusive right and bottom edges, as the painter fills it.
struct TrackRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const TrackRect&, const TrackRect&) = default;
};

// Everything the layout depends on; sizes in pixels.
struct TrackBarShape {
    int width = 36;
    int height = 150;
    TzmDXTrackBarOrientation orientation = TzmDXTrackBarOrientation::zmtVertical;
    bool bevel = false;
    bool wheel = false;
    int lineWidth = 2; // half width of the groove
    int thumbLength = 10; // along the groove
    int thumbWidth = 18; // across the groove
    int wheelWidth = 6; // half width of the strip
    std::int32_t min = 0;
    std::int32_t max = 1000;
};

// All rectangles are worked out as for an upright slider and turned for a lying one, so the two
// orientations cannot drift apart. Along the groove the maximum is at the top (upright) or at the
// right (lying).
class TrackBarGeometry {
public:
    explicit TrackBarGeometry(const TrackBarShape& shape);

    TrackRect Groove() const { return Turned(groove_); }
    TrackRect WheelStrip() const { return Turned(strip_); }
    TrackRect Thumb(std::int32_t position) const;
    TrackRect SelectionBand(std::int32_t selStart, std::int32_t selEnd) const;

    // The coordinate along the groove (y upright, x lying) of a position, and the position of a
    // coordinate along, rounded but not clamped to the range.
    int PixelOfPosition(std::int32_t position) const;
    std::int64_t PositionOfPixel(int along) const;

    // A widget point split into its coordinates along and across the groove.
    int Along(int x, int y) const { return vertical_ ? y : x; }
    int Across(int x, int y) const { return vertical_ ? x : y; }
    // Whether a point lies across within the thumb's extent (the groove's column).
    bool InGrooveColumn(int x, int y) const;
    // Length of the wheel strip along, in pixels (at least 1).
    int StripLength() const { return strip_.bottom - strip_.top; }
    bool IsVertical() const { return vertical_; }

private:
    TrackRect Turned(const TrackRect& r) const;

    bool vertical_;
    std::int32_t min_;
    std::int64_t span_; // max - min, at least 1
    int thumbLength_;
    int thumbWidth_;
    int centre_; // x of the groove's centre line, upright frame
    TrackRect groove_; // upright frame
    TrackRect strip_; // upright frame
};

} // namespace nd
