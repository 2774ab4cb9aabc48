/*
 * Copies at most kMaxCurvePoints of the given points in order, and flags the identity when none
 * remain or exactly (-90, -90), (40, 40) do.
 */
#include "nodes/TransferCurve.h"

#include <algorithm>

namespace nd {

TransferCurve::TransferCurve(std::span<const CurvePoint> points) noexcept
{
    count_ = static_cast<int>(std::min<std::size_t>(points.size(), kMaxCurvePoints));
    std::copy_n(points.begin(), count_, points_.begin());
    identity_ = count_ == 0
        || (count_ == 2 && points_[0] == CurvePoint { -90.0, -90.0 }
            && points_[1] == CurvePoint { 40.0, 40.0 });
}

} // namespace nd
