/*
 * Marks every position change and sends the integer positions. Reset requests wait in
 * pendingReset_, and the GUI tick applies them together with the values received since the
 * previous tick, then steps the motion.
 */
#include "visual/TzmDXTrackFieldIntCustom.h"

namespace nd {

TzmDXTrackFieldIntCustom::TzmDXTrackFieldIntCustom(Component* owner, QWidget* parent)
    : TzmDXTrackFieldMessager(owner, parent)
{
}

void TzmDXTrackFieldIntCustom::SetzmDXHasChanged(bool changed)
{
    // With a hub, clearing goes through the same pending reset as the reset message, so it happens
    // at the tick.
    if (!changed && zmDXMessagerLink().Messager()) {
        pendingReset_.Post();
        return;
    }
    hasChanged_ = changed;
    if (!changed)
        selShowNext_ = false;
}

void TzmDXTrackFieldIntCustom::SetPosition(int x, int y)
{
    const FieldPosition before = Position();
    TzmDXTrackFieldMessager::SetPosition(x, y);
    if (Position() != before)
        PositionChanged();
}

void TzmDXTrackFieldIntCustom::PositionChanged()
{
    hasChanged_ = true;
    zmDXMessagerLink().SendInt(messagePositionX_, Position().x);
    zmDXMessagerLink().SendInt(messagePositionY_, Position().y);
}

void TzmDXTrackFieldIntCustom::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTrackFieldMessager::MessageReceive(sender, msg);
    if (msg.Name == messageReset_ || msg.Name == kGlobalTrackbarResetMessage)
        pendingReset_.Post();
    else if (msg.Name == kGuiTickMessage)
        OnGuiTick();
}

void TzmDXTrackFieldIntCustom::OnGuiTick()
{
    // What the field is told is applied silently: sending it back would echo it to its source.
    TzmDXMessagerLink& link = zmDXMessagerLink();
    // The previous mute state is restored, so a link that was already muted stays muted.
    const bool wasMuted = link.SendMuted;
    link.SendMuted = true;
    ApplyPendingValues();
    link.SendMuted = wasMuted;
    if (pendingReset_.Take()) {
        hasChanged_ = false;
        selShowNext_ = false;
        update();
    }
    // The motion steps after the received values are applied, so it starts from the new position.
    TimerTick();
}

} // namespace nd
