// TzmDXTrackBarMessager: a slider that is a hub member: it owns its messager link and turns its
// wheel on every "M_Timer1".
// Thread: GUI. MessageReceive may run on the sender's thread (MIDI reception, the plug-in
// bridge); overrides only post into a PendingMessage there and apply it on the next "M_Timer1".
// Message names are set on the GUI thread while no other thread delivers (as a rebinding does).
#pragma once

#include "engine/TDXMsg.h"
#include "engine/TzmDXMessagerLink.h"
#include "visual/PendingMessage.h"
#include "visual/TzmDXTrackBarCustom.h"

#include <string>

namespace nd {

inline constexpr const char* kTimerMessage = "M_Timer1";

// Mutes a link while a control applies a value it was told, so the value is not sent back.
class MutedSend {
public:
    explicit MutedSend(TzmDXMessagerLink& link)
        : link_(link)
        , was_(link.SendMuted)
    {
        link.SendMuted = true;
    }
    ~MutedSend() { link_.SendMuted = was_; }
    MutedSend(const MutedSend&) = delete;
    MutedSend& operator=(const MutedSend&) = delete;

private:
    TzmDXMessagerLink& link_;
    bool was_;
};

// Renames a message a control listens to; a value told under the old name is not its any more.
inline void RebindMessage(TDXMsgString& field, const std::string& name, PendingMessage& pending)
{
    if (field.View() != name)
        pending.Clear();
    field = name;
}

class TzmDXTrackBarMessager : public TzmDXTrackBarSimpleCustom, public TzmDXLinkHolder {
public:
    explicit TzmDXTrackBarMessager(Component* owner = nullptr, QWidget* parent = nullptr);
    ~TzmDXTrackBarMessager() override;

    TzmDXMessagerLink& zmDXMessagerLink() override { return link_; }
    const TzmDXMessagerLink& zmDXMessagerLink() const { return link_; }

    // Every message delivered to the link; overrides call the inherited one first.
    virtual void MessageReceive(Component* sender, TDXMsg& msg);
    // A hub that is destroyed first leaves the link without a messager.
    void Notification(Component* component, Operation operation) override;

private:
    TzmDXMessagerLink link_;
};

} // namespace nd
