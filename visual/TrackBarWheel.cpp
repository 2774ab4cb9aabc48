/*
 * Keeps the wheel strip's pixel offset within a travel of length / fakt and turns it into a
 * relative position 0 .. 1. Each tick re-measures the speed as the offset change since the
 * previous tick, times a factor derived from the damping. Dragging moves the offset through
 * SetOffset and Tick measures that motion, so a wheel released mid-drag keeps its last measured
 * speed. Resync puts the strip back at rest.
 */
#include "visual/TrackBarWheel.h"

#include <algorithm>
#include <cmath>

namespace nd {
namespace track_bar_wheel {

    constexpr double kMinFakt = 0.0001;
    constexpr double kMaxFakt = 100.0;
    constexpr double kMaxDamp = 1.1;
    // Below this speed in pixels per tick a coasting wheel stops.
    constexpr double kRestSpeed = 0.1;

    // Length is taken as at least 1 and fakt is at least kMinFakt, so the travel is always
    // positive and SetOffset can divide by it; e.g. length 200 with fakt 0.1 gives 2000 pixels.
    double Travel(double fakt, int length) { return std::max(1, length) / fakt; }

} // namespace track_bar_wheel

void TrackBarWheel::SetFakt(double fakt)
{
    if (std::isnan(fakt))
        return;
    fakt_ = std::clamp(fakt, track_bar_wheel::kMinFakt, track_bar_wheel::kMaxFakt);
}

void TrackBarWheel::SetDamp(double damp)
{
    if (std::isnan(damp))
        return;
    damp_ = std::clamp(damp, 0.0, track_bar_wheel::kMaxDamp);
    // Scaled so a damping of 1 gives exactly 1 and 0 gives 0.
    factor_ = (std::log10(damp_ + 0.1) + 1.0) / (std::log10(1.1) + 1.0);
}

double TrackBarWheel::SetOffset(double x, int length)
{
    if (std::isnan(x))
        x = offset_;
    const double travel = track_bar_wheel::Travel(fakt_, length);
    offset_ = std::clamp(x, 0.0, travel);
    return offset_ / travel;
}

void TrackBarWheel::Resync(double relative, int length)
{
    if (!std::isfinite(relative))
        relative = 0.0;
    offset_ = std::clamp(relative, 0.0, 1.0) * track_bar_wheel::Travel(fakt_, length);
    previous_ = offset_;
    momentum_ = 0.0;
}

std::optional<double> TrackBarWheel::Tick(bool dragging, int length)
{
    // Without damping the wheel neither coasts nor measures speed.
    if (damp_ <= 0.0)
        return std::nullopt;
    std::optional<double> relative;
    if (!dragging && std::abs(momentum_) >= track_bar_wheel::kRestSpeed) {
        const double before = offset_;
        const double moved = SetOffset(offset_ + momentum_, length);
        if (offset_ != before) // against an end it stops
            relative = moved;
    }
    // Measured from the real change, so a step clamped at an end leaves the offset unchanged and
    // the momentum drops to 0.
    momentum_ = (offset_ - previous_) * factor_;
    previous_ = offset_;
    return relative;
}

} // namespace nd
