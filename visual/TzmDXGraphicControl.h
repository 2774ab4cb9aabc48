// TzmDXGraphicControl: the base of every message-bound control and view: a widget that is also a
// component with a messager link, so a hub delivers to it like to any engine component.
// Thread: GUI. MessageReceive may run on the sender's thread (MIDI reception, the plug-in bridge);
// overrides only store into a PendingMessage there and apply it on the next "M_Timer1".
#pragma once

#include "engine/Component.h"
#include "engine/TDXMsg.h"
#include "engine/TzmDXComponent.h"
#include "engine/TzmDXMessagerLink.h"

#include <QWidget>

#include <string>

namespace nd {

class TzmDXGraphicControl : public QWidget, public Component, public TzmDXLinkHolder {
public:
    // owner: the component that frees this one (usually the form); parent: the widget it sits in.
    explicit TzmDXGraphicControl(Component* owner = nullptr, QWidget* parent = nullptr);
    ~TzmDXGraphicControl() override;

    TzmDXMessagerLink& zmDXMessagerLink() override { return link_; }
    const TzmDXMessagerLink& zmDXMessagerLink() const { return link_; }
    std::string zmDXAbout() const { return kLibraryBanner; }

    // Every message delivered to the link; overrides call the inherited one first.
    virtual void MessageReceive(Component* sender, TDXMsg& msg);

    // A hub being destroyed: the link forgets it, so the control never reaches a freed hub.
    void Notification(Component* component, Operation operation) override;

    // True when the window this control sits in is shown; views skip their work otherwise.
    bool IsOnVisibleForm() const;

private:
    TzmDXMessagerLink link_;
};

} // namespace nd
