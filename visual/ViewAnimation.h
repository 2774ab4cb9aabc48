// ViewAnimation: the self-rotation of a 3D view. Each tick turns the view matrix a little about
// x and y; every 51 ticks a new direction is drawn from eight (one of which keeps the old one).
// The stored rotation is never touched, so rebuilding the matrix ends the excursion.
// Thread: GUI; no allocation.
#pragma once

#include "visual/ViewMatrix.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace nd {

// Ticks in one direction before the next draw.
inline constexpr int kAnimationTicksPerDirection = 51;
// Directions a draw chooses from; the last keeps the current one.
inline constexpr int kAnimationDirectionChoices = 8;

class ViewAnimation {
public:
    // An integer in 0..n-1 (the GUI thread's program random in the views).
    using RandomInt = std::function<std::int32_t(std::int32_t)>;

    explicit ViewAnimation(double degreesPerTick = 1.0) noexcept;

    // The speed applies from the next tick, in the current direction; a speed that is not a
    // number or infinite is refused.
    void SetSpeed(double degreesPerTick) noexcept
    {
        if (std::isfinite(degreesPerTick))
            speed_ = degreesPerTick;
    }
    double Speed() const noexcept { return speed_; }

    // One tick: the matrix turned by the step angles; a new direction drawn after the last tick
    // of the current one.
    void Step(Matrix3& view, const RandomInt& randomInt);

    // Degrees per tick about x and y.
    double AngleX() const noexcept { return directionX_ * speed_; }
    double AngleY() const noexcept { return directionY_ * speed_; }
    int Ticks() const noexcept { return ticks_; }

private:
    double speed_;
    int directionX_ = 1;
    int directionY_ = 1;
    int ticks_ = 0;
};

} // namespace nd
