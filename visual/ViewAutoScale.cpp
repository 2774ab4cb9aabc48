#include "visual/ViewAutoScale.h"

#include <cmath>

namespace nd {

void ViewAutoScale::Track(const Vec3& p) noexcept
{
    for (int i = 0; i < kAxisCount; ++i) {
        const double magnitude = std::fabs(p[i]);
        // An equal value counts, so content that keeps reaching its maximum keeps the scale.
        if (magnitude >= maximum_[i]) {
            maximum_[i] = magnitude;
            grown_[i] = true;
        }
    }
}

void ViewAutoScale::Update(
    const std::array<int, 3>& holdPaints, const Vec3& baseScale, const Vec3& extents) noexcept
{
    for (int i = 0; i < kAxisCount; ++i) {
        const int holdTime = holdPaints[i];
        double factor = 1.0;
        if (maximum_[i] > 0 && baseScale[i] != 0 && holdTime >= 0) {
            factor = extents[i] / maximum_[i] / baseScale[i];
            // An empty extent or a maximum out of range falls back to the plain scale.
            if (factor == 0 || !std::isfinite(factor))
                factor = 1.0;
        }
        factor_[i] = factor;

        if (grown_[i]) {
            hold_[i] = holdTime;
            grown_[i] = false;
        } else if (hold_[i] < 0) {
            hold_[i] = holdTime;
            maximum_[i] = 0;
        } else if (holdTime > 0) {
            --hold_[i];
        }
    }
}

} // namespace nd
