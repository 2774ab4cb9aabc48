/*
 * Maps the field's integer positions to doubles through range_ and back again. Every position
 * change sends both values under their message names. X and Y values from messages wait in pending
 * slots and are applied at the tick. Each range setter builds a candidate range, and TakeRange
 * keeps it only when IsUsableRange accepts it.
 */
#include "visual/TzmDXTrackFieldDouble.h"

#include <algorithm>
#include <cmath>

namespace nd {

TzmDXTrackFieldDouble::TzmDXTrackFieldDouble(Component* owner, QWidget* parent)
    : TzmDXTrackFieldIntCustom(owner, parent)
{
}

bool TzmDXTrackFieldDouble::TakeRange(const FieldValueRange& range)
{
    // A refused range leaves the current one in place.
    if (!IsUsableRange(range))
        return false;
    range_ = range;
    return true;
}

void TzmDXTrackFieldDouble::SetzmDXMaxDouble(double maximum)
{
    // Refused before clamping: an infinite setting must not turn into the other end.
    if (!std::isfinite(maximum))
        return;
    FieldValueRange r = range_;
    // A maximum below the minimum is raised to it: with a minimum of 0, setting -5 gives a maximum
    // of 0, if IsUsableRange accepts that range.
    r.maximum = std::max(maximum, r.minimum);
    TakeRange(r);
}

void TzmDXTrackFieldDouble::SetzmDXMinDouble(double minimum)
{
    if (!std::isfinite(minimum))
        return;
    FieldValueRange r = range_;
    r.minimum = std::min(minimum, r.maximum);
    TakeRange(r);
}

void TzmDXTrackFieldDouble::SetzmDXScale(double scale)
{
    if (!std::isfinite(scale))
        return;
    FieldValueRange r = range_;
    r.scale = std::max(scale, kFieldSmallestScale);
    // Both values are read under the old range, so that after the change they can be set again
    // under the new scale.
    const double x = zmDXValueDoubleX();
    const double y = zmDXValueDoubleY();
    if (!TakeRange(r))
        return;
    SetzmDXValueDoubleX(x);
    SetzmDXValueDoubleY(y);
}

double TzmDXTrackFieldDouble::zmDXValueDoubleX() const
{
    return ValueOfPosition(range_, Position().x);
}

double TzmDXTrackFieldDouble::zmDXValueDoubleY() const
{
    return ValueOfPosition(range_, Position().y);
}

void TzmDXTrackFieldDouble::SetzmDXValueDoubleX(double value)
{
    // When PositionOfValue gives no position, the thumb stays where it is.
    if (const auto x = PositionOfValue(range_, value))
        SetPosition(*x, Position().y);
}

void TzmDXTrackFieldDouble::SetzmDXValueDoubleY(double value)
{
    if (const auto y = PositionOfValue(range_, value))
        SetPosition(Position().x, *y);
}

void TzmDXTrackFieldDouble::PositionChanged()
{
    TzmDXTrackFieldIntCustom::PositionChanged();
    // Follows the integer positions the base class sends. At the tick the link is muted, so values
    // taken from messages are not sent back.
    zmDXMessagerLink().SendDouble(messageX_, zmDXValueDoubleX());
    zmDXMessagerLink().SendDouble(messageY_, zmDXValueDoubleY());
}

void TzmDXTrackFieldDouble::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTrackFieldIntCustom::MessageReceive(sender, msg);
    if (msg.Name == messageX_)
        pendingX_.Post(msg);
    if (msg.Name == messageY_)
        pendingY_.Post(msg);
    // Stored without announcing: the same name is being delivered, so it would not go out anyway.
    if (msg.Name == messageBowlDepth_)
        StoreBowlDepth(msg.DblValue);
    if (msg.Name == messageSpeed_)
        StoreThumbSpeed(msg.DblValue);
}

void TzmDXTrackFieldDouble::ApplyPendingValues()
{
    // Take empties each slot, so a received value is applied only once.
    if (const auto x = pendingX_.Take())
        SetzmDXValueDoubleX(x->dbl);
    if (const auto y = pendingY_.Take())
        SetzmDXValueDoubleY(y->dbl);
}

void TzmDXTrackFieldDouble::BowlDepthChanged()
{
    // Reached only when the setter actually changed the stored depth.
    zmDXMessagerLink().SendDouble(messageBowlDepth_, zmDXBowlDepth());
}

void TzmDXTrackFieldDouble::ThumbSpeedChanged()
{
    zmDXMessagerLink().SendDouble(messageSpeed_, zmDXThumbSpeed());
}

} // namespace nd
