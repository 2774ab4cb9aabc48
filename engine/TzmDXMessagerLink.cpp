/*
 * Joins a component to a hub and carries its messages in both directions. SetMessager keeps hub
 * membership and the free notification in step. The Send helpers build a message and SendMsg
 * passes it to the hub's Broadcast unless a guard stops it. Deliver runs the owner's handler under
 * a per-thread frame that records the name being received, and SendMsg refuses to send that same
 * name. Setters go through Change, which wraps the assignment in the before and after callbacks.
 */
#include "engine/TzmDXMessagerLink.h"

#include "engine/Component.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"

namespace nd {

TzmDXMessagerLink::TzmDXMessagerLink(Component& owner)
    : owner_(owner)
{
}

TzmDXMessagerLink::~TzmDXMessagerLink()
{
    // The handlers are cleared before the link leaves its hub, so none of them is called while the
    // link is torn down.
    OnChangeBevore = nullptr;
    OnChangeAfter = nullptr;
    OnMessageReceive = nullptr;
    SetMessager(nullptr);
}

template <class T> void TzmDXMessagerLink::Change(T& field, const T& value)
{
    // An equal value fires neither callback.
    if (field == value)
        return;
    if (OnChangeBevore)
        OnChangeBevore();
    field = value;
    if (OnChangeAfter)
        OnChangeAfter();
}

void TzmDXMessagerLink::SetReceiveChannel(const TDXMsgChannel& channel)
{
    Change(receiveChannel_, channel);
}
void TzmDXMessagerLink::SetSendChannel(const TDXMsgChannel& channel)
{
    Change(sendChannel_, channel);
}
void TzmDXMessagerLink::SetReceiveOn(bool on) { Change(receiveOn_, on); }
void TzmDXMessagerLink::SetSendOn(bool on) { Change(sendOn_, on); }

void TzmDXMessagerLink::SetMessager(TzmDXMessager* messager)
{
    // Joining the same hub again does nothing, and a component cannot be made its own hub.
    if (messager == messager_ || static_cast<Component*>(messager) == &owner_)
        return;
    if (messager_) {
        // The old hub is left before the new one is joined, so the owner is a member of at most
        // one hub through this link.
        messager_->RemoveListMember(&owner_);
        owner_.RemoveFreeNotification(messager_);
    }
    messager_ = messager;
    if (messager_) {
        owner_.FreeNotification(messager_);
        messager_->AddListMember(&owner_);
    }
}

void TzmDXMessagerLink::MessagerDestroyed(Component* messager)
{
    // Clears only this link's own hub and calls no RemoveListMember, since that hub is being
    // destroyed.
    if (messager_ && static_cast<Component*>(messager_) == messager)
        messager_ = nullptr;
}

void TzmDXMessagerLink::SendMsg(TDXMsg& msg)
{
    // Checked in order: muted during a value update; the name now being delivered to this link on
    // this thread (echo); sending off; no hub; empty send channel; the no-message name. A handler
    // for "M_Vol" cannot send "M_Vol" back, but it can send "M_Pan".
    if (SendMuted || msg.Name == Receiving() || !sendOn_ || !messager_ || sendChannel_.Empty()
        || msg.Name == kNoMessage)
        return;
    messager_->Broadcast(&owner_, sendChannel_, msg);
}

void TzmDXMessagerLink::SendName(std::string_view name)
{
    TDXMsg msg = MakeMsg(name);
    SendMsg(msg);
}

void TzmDXMessagerLink::SendDouble(std::string_view name, double value)
{
    TDXMsg msg = MakeMsg(name);
    msg.DblValue = value;
    SendMsg(msg);
}

void TzmDXMessagerLink::SendDB(std::string_view name, double value)
{
    TDXMsg msg = MakeMsg(name);
    msg.dBValue = value;
    SendMsg(msg);
}

void TzmDXMessagerLink::SendInt(std::string_view name, std::int32_t value)
{
    TDXMsg msg = MakeMsg(name);
    msg.IntValue = value;
    SendMsg(msg);
}

void TzmDXMessagerLink::SendBool(std::string_view name, bool value)
{
    TDXMsg msg = MakeMsg(name);
    msg.BoolValue = value;
    SendMsg(msg);
}

namespace {

    // The deliveries running on this thread, innermost first: the echo guard of each link.
    struct DeliveryFrame {
        const TzmDXMessagerLink* link;
        ShortString name;
        const DeliveryFrame* outer;
    };
    // Each thread keeps its own chain of frames, linked through outer. Each frame lives on the
    // stack of the Deliver call that made it.
    thread_local const DeliveryFrame* innermostDelivery = nullptr;

    const DeliveryFrame* DeliveryTo(const TzmDXMessagerLink* link)
    {
        // Searches from the innermost frame outward, so the newest delivery to this link is found
        // first.
        for (const DeliveryFrame* f = innermostDelivery; f; f = f->outer)
            if (f->link == link)
                return f;
        return nullptr;
    }

} // namespace

ShortString TzmDXMessagerLink::Receiving() const
{
    const DeliveryFrame* f = DeliveryTo(this);
    // Returns kNoMessage when this link is not receiving anything on the calling thread.
    return f ? f->name : ShortString(kNoMessage);
}

void TzmDXMessagerLink::Deliver(Component* sender, TDXMsg& msg)
{
    // Nested deliveries restore the outer frame, so the echo guard holds for the outer message.
    // Restored even when a handler throws, or the link could never send that name again.
    const DeliveryFrame frame { this, msg.Name, innermostDelivery };
    // Its destructor puts back the frame that was innermost when Deliver began, on normal return
    // and when the handler throws.
    struct Restore {
        const DeliveryFrame* outer;
        ~Restore() { innermostDelivery = outer; }
    } restore { innermostDelivery };
    innermostDelivery = &frame;
    if (OnMessageReceive)
        OnMessageReceive(sender, msg);
}

void TzmDXMessagerLink::SaveLink(Stream& s) const
{
    // The order is: receive channel, send channel, receive flag, send flag. LoadLink reads in this
    // same order, and AddLinkSize sizes the same fields.
    WriteString(s, receiveChannel_.View());
    WriteString(s, sendChannel_.View());
    WriteBool(s, receiveOn_);
    WriteBool(s, sendOn_);
}

void TzmDXMessagerLink::LoadLink(Stream& s)
{
    // Read everything first: truncated data throws and leaves the link as it was.
    const std::string receiveChannel = ReadString(s);
    const std::string sendChannel = ReadString(s);
    const bool receiveOn = ReadBool(s);
    const bool sendOn = ReadBool(s);
    // Each value is applied through its setter, so the before and after callbacks fire only for
    // fields that actually change.
    SetReceiveChannel(receiveChannel);
    SetSendChannel(sendChannel);
    SetReceiveOn(receiveOn);
    SetSendOn(sendOn);
}

void TzmDXMessagerLink::AddLinkSize(int& size) const
{
    StringSize(receiveChannel_.View(), size);
    StringSize(sendChannel_.View(), size);
    // The 2 covers the two Boolean fields SaveLink writes after the two strings.
    size += 2;
}

} // namespace nd
