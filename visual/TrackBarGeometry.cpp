/*
 * Lays out a slider in an upright frame. The constructor exchanges width and height for a lying
 * control and places the groove and the wheel strip. Every rectangle getter passes its result
 * through Turned, which swaps x and y back for a lying control. Thumb and SelectionBand are built
 * on PixelOfPosition, and PositionOfPixel maps a coordinate back to a position.
 */
#include "visual/TrackBarGeometry.h"

#include <algorithm>
#include <cmath>

namespace nd {

TrackBarGeometry::TrackBarGeometry(const TrackBarShape& shape)
    : vertical_(shape.orientation == TzmDXTrackBarOrientation::zmtVertical)
    , min_(shape.min)
    // A range the slider keeps from collapsing; a degenerate one still divides by 1.
    , span_(std::max<std::int64_t>(1, static_cast<std::int64_t>(shape.max) - shape.min))
    , thumbLength_(shape.thumbLength)
    , thumbWidth_(shape.thumbWidth)
{
    // The upright frame: a lying control is worked out with width and height exchanged.
    const int across = vertical_ ? shape.width : shape.height;
    const int along = vertical_ ? shape.height : shape.width;
    const int inset = shape.bevel ? 1 : 0;
    const TrackRect client { inset, inset, across - inset, along - inset };
    const int clientWidth = client.right - client.left;
    // A wheel moves the groove to a third of the way across, leaving room for the strip at two
    // thirds; without a wheel the groove is centred. Example: width 36 without bevel gives centre
    // 18, while with a wheel the centre is 12 and the strip centre is 36 - 12 = 24.
    centre_ = client.left + clientWidth / (shape.wheel ? 3 : 2);
    const int stripCentre = client.right - clientWidth / 3;

    const int top = client.top + thumbLength_ / 2;
    // Half a thumb is kept free at each end, so the thumb stays inside the client area, and the
    // groove is at least one pixel long. Example: height 150 and thumb 10 give top 5 and bottom
    // 145.
    const int bottom = std::max(top + 1, client.bottom - thumbLength_ / 2);
    // lineWidth is a half width. The right edge is at least one pixel past the centre, so a width
    // of 0 still leaves a one-pixel groove.
    groove_ = { centre_ - shape.lineWidth, top, centre_ + std::max(1, shape.lineWidth), bottom };
    strip_ = { stripCentre - shape.wheelWidth, top, stripCentre + std::max(1, shape.wheelWidth),
        bottom };
}

TrackRect TrackBarGeometry::Turned(const TrackRect& r) const
{
    if (vertical_)
        return r;
    // Swapping x with y mirrors the upright rectangle across the diagonal into the lying frame.
    return { r.top, r.left, r.bottom, r.right };
}

int TrackBarGeometry::PixelOfPosition(std::int32_t position) const
{
    // The groove shrunk by its frame; the span may be empty for a tiny control.
    const std::int64_t first = groove_.top + 1;
    const std::int64_t last = groove_.bottom - 1;
    const std::int64_t length = std::max<std::int64_t>(0, last - first);
    // length < 2^31 and |offset| < 2^32: the product stays far inside 64 bits.
    const std::int64_t offset = static_cast<std::int64_t>(position) - min_;
    // Integer division truncates toward zero. Example: a groove of 5..145 gives first 6, last 144
    // and length 138. For range 0..1000, position 500 gives step 69, which is pixel 75 upright and
    // pixel 75 lying.
    const std::int64_t step = length * offset / span_;
    return static_cast<int>(vertical_ ? last - step : first + step);
}

std::int64_t TrackBarGeometry::PositionOfPixel(int along) const
{
    const double span = static_cast<double>(span_);
    const double length = groove_.bottom - groove_.top;
    // Divides by the full groove length, which the constructor keeps at least 1. Example: groove
    // 5..145 and range 0..1000 turn along 75 upright into fromMin 70 and position 500.
    const double fromMin = vertical_ ? groove_.bottom - along : along - groove_.top;
    return static_cast<std::int64_t>(std::nearbyint(fromMin * span / length + min_));
}

TrackRect TrackBarGeometry::Thumb(std::int32_t position) const
{
    const int at = PixelOfPosition(position);
    return Turned({ centre_ - thumbWidth_ / 2, at - thumbLength_ / 2, centre_ + thumbWidth_ / 2,
        at + thumbLength_ / 2 });
}

TrackRect TrackBarGeometry::SelectionBand(std::int32_t selStart, std::int32_t selEnd) const
{
    const int a = PixelOfPosition(selStart);
    const int b = PixelOfPosition(selEnd);
    // The band is inset one pixel from the groove's sides and spans the two pixels in either
    // order.
    return Turned({ groove_.left + 1, std::min(a, b), groove_.right - 1, std::max(a, b) });
}

bool TrackBarGeometry::InGrooveColumn(int x, int y) const
{
    const int across = Across(x, y);
    // Only the coordinate across the groove is tested, against the thumb's width around the centre
    // line; the coordinate along is ignored.
    return across >= centre_ - thumbWidth_ / 2 && across < centre_ + thumbWidth_ / 2;
}

} // namespace nd
