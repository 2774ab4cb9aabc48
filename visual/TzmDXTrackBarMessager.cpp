/*
 * Joins the slider to a hub through its own link: the link's callback forwards each message to the
 * virtual MessageReceive unless the slider is being destroyed, and the timer message turns the
 * wheel.
 */
#include "visual/TzmDXTrackBarMessager.h"

namespace nd {

TzmDXTrackBarMessager::TzmDXTrackBarMessager(Component* owner, QWidget* parent)
    : TzmDXTrackBarSimpleCustom(owner, parent)
    , link_(*this)
{
    link_.OnMessageReceive = [this](Component* sender, TDXMsg& msg) {
        if (!IsDestroying())
            MessageReceive(sender, msg);
    };
}

TzmDXTrackBarMessager::~TzmDXTrackBarMessager()
{
    // Leave the hub before the widget goes, so no broadcast reaches a half-destroyed slider.
    MarkDestroying();
    link_.OnMessageReceive = nullptr;
    link_.SetMessager(nullptr);
}

void TzmDXTrackBarMessager::MessageReceive(Component*, TDXMsg& msg)
{
    if (msg.Name == kTimerMessage && !IsDestroying())
        WheelTick();
}

void TzmDXTrackBarMessager::Notification(Component* component, Operation operation)
{
    TzmDXTrackBarSimpleCustom::Notification(component, operation);
    // Lets the link drop a hub that is destroyed before the slider.
    if (operation == Operation::Remove)
        link_.MessagerDestroyed(component);
}

} // namespace nd
