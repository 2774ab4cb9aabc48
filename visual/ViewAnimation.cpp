/*
 * Advances the self-rotation by one tick: the matrix is multiplied by an x rotation, then a y
 * rotation, of the current step angles. On every 51st tick the count restarts and a random pick
 * selects the next direction.
 */
#include "visual/ViewAnimation.h"

#include <array>
#include <utility>

namespace nd {

ViewAnimation::ViewAnimation(double degreesPerTick) noexcept
    : speed_(degreesPerTick)
{
}

void ViewAnimation::Step(Matrix3& view, const RandomInt& randomInt)
{
    ++ticks_;
    if (AngleX() != 0)
        view = view * RotationXDegrees(AngleX());
    if (AngleY() != 0)
        view = view * RotationYDegrees(AngleY());
    if (ticks_ < kAnimationTicksPerDirection)
        return;
    ticks_ = 0;
    // Signs of the x and y steps per draw; the last choice keeps the current direction.
    static constexpr std::array<std::pair<int, int>, kAnimationDirectionChoices - 1> directions {
        { { 1, 0 }, { 1, 1 }, { 0, 1 }, { 0, -1 }, { -1, 0 }, { -1, -1 }, { -1, 1 } }
    };
    // Without a random source, choice 0 is taken, which turns about x only; a pick of 7, equal to
    // the table size, keeps the current direction.
    const std::int32_t choice = randomInt ? randomInt(kAnimationDirectionChoices) : 0;
    if (choice >= 0 && choice < std::int32_t(directions.size())) {
        directionX_ = directions[std::size_t(choice)].first;
        directionY_ = directions[std::size_t(choice)].second;
    }
}

} // namespace nd
