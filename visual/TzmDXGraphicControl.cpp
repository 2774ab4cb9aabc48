/*
 * Connects the widget's messager link so delivered messages reach MessageReceive, and disconnects
 * it on destruction. Notification lets the link forget a hub that is being removed, so it never
 * reaches a freed hub.
 */
#include "visual/TzmDXGraphicControl.h"

namespace nd {

TzmDXGraphicControl::TzmDXGraphicControl(Component* owner, QWidget* parent)
    : QWidget(parent)
    , Component(owner)
    , link_(*this)
{
    link_.OnMessageReceive = [this](Component* sender, TDXMsg& msg) {
        // Delivery is dropped once destruction has begun, so no override runs on a partly
        // destroyed object.
        if (!IsDestroying())
            MessageReceive(sender, msg);
    };
}

TzmDXGraphicControl::~TzmDXGraphicControl()
{
    // Leave the hub before the widget goes, so no broadcast reaches a half-destroyed control.
    MarkDestroying();
    link_.OnMessageReceive = nullptr;
    link_.SetMessager(nullptr);
}

void TzmDXGraphicControl::MessageReceive(Component*, TDXMsg&) { }

void TzmDXGraphicControl::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    if (operation == Operation::Remove)
        link_.MessagerDestroyed(component);
}

bool TzmDXGraphicControl::IsOnVisibleForm() const
{
    const QWidget* form = window();
    // A control that is its own window uses its own visibility.
    return form && form != this ? form->isVisible() : isVisible();
}

} // namespace nd
