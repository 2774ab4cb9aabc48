/*
 * Adds a change mark to the messager slider. The first position store after the mark is cleared
 * records origin_; each store then spans the selection from origin_ to the new position and sends
 * the position message. Position and reset messages are only posted when they arrive; the timer
 * message applies them, with sending muted so a told position is not sent back.
 */
#include "visual/TzmDXTrackBarIntCustom.h"

namespace nd {

TzmDXTrackBarIntCustom::TzmDXTrackBarIntCustom(Component* owner, QWidget* parent)
    : TzmDXTrackBarMessager(owner, parent)
{
}

void TzmDXTrackBarIntCustom::SetzmDXHasChanged(bool changed)
{
    // true is ignored; only a position store sets the mark.
    if (changed)
        return;
    if (zmDXMessagerLink().Messager())
        pendingReset_.Post();
    else
        ResetMark();
}

void TzmDXTrackBarIntCustom::SetzmDXSelShow(bool show)
{
    selShow_ = show;
    update();
}

void TzmDXTrackBarIntCustom::SetzmDXSelShowNext(bool hide)
{
    selShowNext_ = hide;
    update();
}

void TzmDXTrackBarIntCustom::SetzmDXMessageReset(const std::string& name) { messageReset_ = name; }

void TzmDXTrackBarIntCustom::SetzmDXMessagePosition(const std::string& name)
{
    RebindMessage(messagePosition_, name, pendingPosition_);
}

void TzmDXTrackBarIntCustom::ResetSelection()
{
    TzmDXTrackBarMessager::ResetSelection();
    // A reset also shows the band again.
    selShowNext_ = false;
}

void TzmDXTrackBarIntCustom::ResetMark()
{
    hasChanged_ = false;
    ResetSelection();
}

void TzmDXTrackBarIntCustom::StorePosition(std::int32_t position)
{
    // BeforePositionChange must read the old position before the base stores the new one.
    BeforePositionChange();
    TzmDXTrackBarMessager::StorePosition(position);
    PositionChanged();
}

void TzmDXTrackBarIntCustom::BeforePositionChange()
{
    // Only the first move since a reset records the origin; e.g. from 0 moves to 5 then 8 give the
    // band 0..8.
    if (!hasChanged_)
        origin_ = zmDXPosition();
}

void TzmDXTrackBarIntCustom::PositionChanged()
{
    StoreSelection(origin_, zmDXPosition());
    hasChanged_ = true;
    zmDXMessagerLink().SendInt(messagePosition_, zmDXPosition());
}

bool TzmDXTrackBarIntCustom::SelectionBandShown() const
{
    return selShow_ && !selShowNext_ && TzmDXTrackBarMessager::SelectionBandShown();
}

void TzmDXTrackBarIntCustom::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTrackBarMessager::MessageReceive(sender, msg);
    if (msg.Name == messageReset_ || msg.Name == kGlobalTrackbarReset)
        pendingReset_.Post();
    if (msg.Name == messagePosition_)
        pendingPosition_.Post(msg);
    if (msg.Name == kTimerMessage) {
        if (const auto told = pendingPosition_.Take()) {
            const MutedSend muted(zmDXMessagerLink());
            SetzmDXPosition(told->integer);
        }
        // The reset runs after the position, so a tick bringing both ends with the mark cleared at
        // the told position.
        if (pendingReset_.Take())
            ResetMark();
    }
}

void TzmDXTrackBarIntCustom::Loaded()
{
    TzmDXTrackBarMessager::Loaded();
    SetzmDXHasChanged(false);
}

} // namespace nd
