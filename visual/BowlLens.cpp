#include "visual/BowlLens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace nd {

BowlLens::BowlLens(double depth, double halfSide)
{
    depth = std::isnan(depth) ? 0.0 : std::clamp(depth, 0.0, 1.0);
    identity_ = !(depth > 0) || !(halfSide > 0) || !std::isfinite(halfSide);
    if (identity_)
        return;
    theta_ = depth * std::numbers::pi / 4.0;
    const double theta = theta_;
    t_ = std::tan(theta);
    e_ = halfSide / 2.0;
    // R = a / (sqrt 2 sin theta), so (R t)^2 = 2 e^2 / cos^2 theta.
    const double c = std::cos(theta);
    radiusTimesT2_ = 2.0 * e_ * e_ / (c * c);
}

double BowlLens::Reach() const
{
    if (identity_)
        return std::numeric_limits<double>::infinity();
    // e (1 + cot theta), the top of the arc.
    return e_ * (1.0 + t_) / t_;
}

double BowlLens::ArcEnd() const
{
    if (identity_)
        return std::numeric_limits<double>::infinity();
    // e (1 - c) + R, written so that a tiny angle gives a huge distance instead of inf - inf.
    const double end = e_ + e_ * (std::numbers::sqrt2 - std::cos(theta_)) / std::sin(theta_);
    return std::min(end, std::numeric_limits<double>::max());
}

double BowlLens::Forward(double r) const
{
    if (!(r > 0))
        return 0.0;
    if (identity_)
        return r;
    // r' = e (c + 1) - sqrt(R^2 - (r - e (1 - c))^2) with c = 1 / t, multiplied out so that
    // nothing cancels: r' = (t r^2 + 2 e r (1 - t)) / (e (1 + t) + sqrt((R t)^2 - (t r + e (1 -
    // t))^2)).
    const double u = t_ * r + e_ * (1.0 - t_);
    const double under = radiusTimesT2_ - u * u;
    if (under < 0)
        return Reach();
    const double drawn
        = (t_ * r * r + 2.0 * e_ * r * (1.0 - t_)) / (e_ * (1.0 + t_) + std::sqrt(under));
    return std::min(drawn, Reach());
}

double BowlLens::Inverse(double drawn) const
{
    // Also where the full-depth arc stands vertical and the form below would be 0 / 0.
    if (!(drawn > 0))
        return 0.0;
    if (identity_)
        return drawn;
    // The right-hand branch of the same circle solved for r, multiplied out the same way:
    // r = (2 e (1 + t) r' - t r'^2) / (sqrt((R t)^2 - (e (1 + t) - t r')^2) + e (1 - t)).
    // Forward never draws beyond its reach; a picture still needs something there, so the
    // distances go on from the arc's end one for one.
    if (!(drawn < Reach())) {
        const double beyond = ArcEnd() + (drawn - Reach());
        return std::isfinite(beyond) ? beyond : std::numeric_limits<double>::max();
    }
    const double v = e_ * (1.0 + t_) - t_ * drawn;
    const double under = std::max(0.0, radiusTimesT2_ - v * v);
    return (2.0 * e_ * (1.0 + t_) * drawn - t_ * drawn * drawn)
        / (std::sqrt(under) + e_ * (1.0 - t_));
}

} // namespace nd
