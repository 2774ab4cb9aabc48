/*
 * Advances an X/Y field's thumb by one tick. When the thumb is free it first moves by its
 * velocity, clamped to the rectangle. The velocity is then re-derived from how far the thumb
 * really moved since the previous tick, scaled by the momentum factor and bounded. Finally it is
 * reversed at an edge and, in a bowl, pulled towards the middle. previousX and previousY carry the
 * last position between calls, so PlaceAt is the way to put the thumb down at rest.
 */
#include "visual/TrackFieldMotion.h"

#include <algorithm>
#include <cmath>

namespace nd {

namespace TrackFieldMotion {

    // One axis of a free move: the new coordinate, and whether the edge cut the step short.
    struct AxisMove {
        double to;
        bool stopped;
    };

    AxisMove MoveAlong(double from, double velocity, int low, int high)
    {
        const double wanted = from + velocity;
        const double to = std::clamp(wanted, double(low), double(high));
        // Any clamping counts as stopped, so the caller can tell a cut step from a full one.
        return { to, to != wanted };
    }

    double Bounded(double velocity, int extent)
    {
        // At least 1 pixel per tick, even for a rectangle without extent.
        const double limit = std::max(1, extent);
        return std::clamp(velocity, -limit, limit);
    }

    double Reflected(double velocity, double t, int low, int high)
    {
        // Reversed on or beyond either edge, so a thumb clamped there heads back inward.
        return t <= low || t >= high ? -velocity : velocity;
    }

    // The pull towards the middle grows with the square of the distance from it.
    double BowlPull(int extent, double t, double depth)
    {
        if (extent <= 0)
            return 0.0;
        // extent / 2 is integer division; e.g. extent 200 and t = 150 give g = -2.5 and a pull of
        // -6.25 x depth.
        const double g = (extent / 2 - t) / extent * 10.0;
        return (g >= 0 ? 1.0 : -1.0) * g * g * depth;
    }

} // namespace TrackFieldMotion

double MomentumFactor(double thumbSpeed)
{
    if (!(thumbSpeed > 0))
        return 0.0;
    // The speed is capped at kFieldMaxThumbSpeed, so the largest factor is log10(1.2) + 1, about
    // 1.08.
    return std::log10(std::min(thumbSpeed, kFieldMaxThumbSpeed) + 0.1) + 1.0;
}

void ThumbMotion::PlaceAt(double x, double y)
{
    tx = previousX = x;
    ty = previousY = y;
    vx = vy = 0.0;
}

bool StepMotion(ThumbMotion& m, const FieldRect& r, const MotionSettings& s, bool free)
{
    using namespace TrackFieldMotion;
    bool moved = false;
    bool stoppedX = false;
    bool stoppedY = false;
    double stepX = 0.0;
    double stepY = 0.0;
    // It moves if either axis is at or above the rest speed.
    if (free && (std::abs(m.vx) >= kFieldRestSpeed || std::abs(m.vy) >= kFieldRestSpeed)) {
        stepX = m.vx;
        stepY = m.vy;
        const AxisMove x = MoveAlong(m.tx, m.vx, r.left, r.right);
        const AxisMove y = MoveAlong(m.ty, m.vy, r.top, r.bottom);
        m.tx = x.to;
        m.ty = y.to;
        stoppedX = x.stopped;
        stoppedY = y.stopped;
        moved = true;
    }

    // When an edge cut the step, the full intended step counts as the movement, not the shortened
    // one.
    const double movedX = stoppedX ? stepX : m.tx - m.previousX;
    const double movedY = stoppedY ? stepY : m.ty - m.previousY;
    m.vx = Bounded(movedX * s.momentum, r.right - r.left);
    m.vy = Bounded(movedY * s.momentum, r.bottom - r.top);
    m.previousX = m.tx;
    m.previousY = m.ty;

    m.vx = Reflected(m.vx, m.tx, r.left, r.right);
    m.vy = Reflected(m.vy, m.ty, r.top, r.bottom);

    if (s.bowlDepth > 0) {
        m.vx += BowlPull(s.width, m.tx, s.bowlDepth);
        m.vy += BowlPull(s.height, m.ty, s.bowlDepth);
    }
    return moved;
}

} // namespace nd
