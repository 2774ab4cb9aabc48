/*
 * Keeps a Double value alongside the integer position of the slider it is built on. Range() joins
 * the stored double bounds, scale and log flag with the current integer min and max, and the
 * TrackBarValues functions map value to position and back. A property set goes through StoreValue,
 * whose setFromValue_ flag makes PositionChanged keep the exact value instead of recomputing it
 * from the rounded position; a mouse move leaves the flag clear, so the value is read back from
 * the new position. Told values are posted from any thread and applied on the timer tick with
 * sending muted.
 */
#include "visual/TzmDXTrackBarDouble.h"

#include <algorithm>
#include <cmath>

namespace nd {
namespace track_bar_double {

    constexpr double kMinScale = 0.00001;

} // namespace track_bar_double

TzmDXTrackBarDouble::TzmDXTrackBarDouble(Component* owner, QWidget* parent)
    : TzmDXTrackBarIntCustom(owner, parent)
{
}

DoubleTrackRange TzmDXTrackBarDouble::Range() const
{
    // The integer bounds are read from the base on every call, so they follow SetzmDXMin and
    // SetzmDXMax.
    DoubleTrackRange r = range_;
    r.min = zmDXMin();
    r.max = zmDXMax();
    return r;
}

void TzmDXTrackBarDouble::SetzmDXMaxDouble(double max)
{
    // Setting the max below the min stores the min; e.g. min 2, max set to 1 stores 2.
    if (std::isfinite(max))
        range_.maxDouble = std::max(max, range_.minDouble);
}

void TzmDXTrackBarDouble::SetzmDXMinDouble(double min)
{
    if (std::isfinite(min))
        range_.minDouble = std::min(min, range_.maxDouble);
}

void TzmDXTrackBarDouble::SetzmDXScale(double scale)
{
    if (!std::isfinite(scale))
        return;
    // A scale of zero or below is raised to kMinScale; while loading it is only stored.
    range_.scale = std::max(scale, track_bar_double::kMinScale);
    if (IsLoading())
        return;
    // Re-storing the same value moves the position to where that value lies in the rescaled range.
    StoreValue(value_);
    Change();
    update();
}

void TzmDXTrackBarDouble::SetzmDXLog10(bool on)
{
    range_.log10 = on;
    update();
}

void TzmDXTrackBarDouble::SetzmDXValueDouble(double value)
{
    // A repeat of the current value returns early, so no event fires for it.
    if (!std::isfinite(value) || value == value_)
        return;
    if (IsLoading()) {
        value_ = value;
        return;
    }
    StoreValue(value);
    Change();
    update();
}

void TzmDXTrackBarDouble::StoreValue(double value)
{
    value_ = value;
    setFromValue_ = true;
    StorePosition(PositionOfValue(Range(), value));
    // Cleared at once, so later stores made by the mouse recompute the value from the position.
    setFromValue_ = false;
}

void TzmDXTrackBarDouble::SetzmDXMessageValueDouble(const std::string& name)
{
    RebindMessage(messageValueDouble_, name, pendingValue_);
}

double TzmDXTrackBarDouble::ValueOfPosition(std::int32_t position) const
{
    return nd::ValueOfPosition(Range(), position);
}

void TzmDXTrackBarDouble::PositionChanged()
{
    TzmDXTrackBarIntCustom::PositionChanged();
    if (!setFromValue_)
        value_ = ValueOfPosition(zmDXPosition());
    // Sent on every position change, including those made by StoreValue.
    zmDXMessagerLink().SendDouble(messageValueDouble_, value_);
}

void TzmDXTrackBarDouble::SetRelative(double relative)
{
    StoreValue(ValueOfRelative(Range(), relative));
    Change();
    ChangeManual();
}

double TzmDXTrackBarDouble::GetRelative() const
{
    return RelativeOfValue(Range(), ValueOfPosition(zmDXPosition()));
}

void TzmDXTrackBarDouble::MessageReceive(Component* sender, TDXMsg& msg)
{
    if (msg.Name == messageValueDouble_)
        pendingValue_.Post(msg);
    if (msg.Name == kTimerMessage) {
        if (const auto told = pendingValue_.Take()) {
            const MutedSend muted(zmDXMessagerLink());
            SetzmDXValueDouble(told->dbl);
        }
    }
    // The base runs after, so on a tick the told value is applied before the base applies its
    // position and reset messages.
    TzmDXTrackBarIntCustom::MessageReceive(sender, msg);
}

void TzmDXTrackBarDouble::Loaded()
{
    TzmDXTrackBarIntCustom::Loaded();
    // The value read is put back on the position; that is no change of the performer's.
    StoreValue(value_);
    ResyncWheel();
    // Restoring the loaded value must not count as a change, so the mark and band are cleared.
    ResetMark();
}

} // namespace nd
