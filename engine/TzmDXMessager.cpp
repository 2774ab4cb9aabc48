/*
 * Relays messages through the hub. Broadcast may write a line to the debug log, then hands the
 * message to each member whose link's receive channel matches. It fires OnzmDXBroadCast in either
 * case. MessageReceive lets a hub that belongs to another hub pass on what it receives, so hubs
 * chain.
 */
#include "engine/TzmDXMessager.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"

#include <cstdio>

namespace nd {

const ClassInfo& TzmDXMessager::StaticClassInfo()
{
    // A lambda builds the info because the shared link properties are added to the builder by a
    // helper before Build.
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXMessager> b("TzmDXMessager", &TzmDXComponentList::StaticClassInfo());
        b.Boolean("zmDXBroadCast", &TzmDXMessager::zmDXBroadCast, &TzmDXMessager::SetzmDXBroadCast)
            .Boolean("zmDXDebugTimerMessages", &TzmDXMessager::zmDXDebugTimerMessages,
                &TzmDXMessager::SetzmDXDebugTimerMessages);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXMessager::TzmDXMessager(Component* owner)
    : TzmDXComponentList(owner)
{
}

TzmDXMessager::~TzmDXMessager() = default;

void TzmDXMessager::SetzmDXBroadCast(bool on) { ChangeValue(broadCast_, on); }

void TzmDXMessager::SetzmDXDebugTimerMessages(bool on) { ChangeValue(debugTimerMessages_, on); }

namespace {

    std::string DebugLine(const Component* sender, const TDXMsgChannel& channel, const TDXMsg& msg)
    {
        char values[160];
        // Formats into a fixed 160-byte buffer; snprintf truncates longer output instead of
        // writing past it.
        std::snprintf(values, sizeof values, " dB:%+.1fdB Int:%d Dbl:%g Bol:%s", msg.dBValue,
            msg.IntValue, msg.DblValue, msg.BoolValue ? "true" : "false");
        return (sender ? sender->Name() : std::string()) + " " + channel.Str() + " "
            + msg.Name.Str() + values;
    }

} // namespace

void TzmDXMessager::Broadcast(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg)
{
    // A copy, so the channel stays the same for the whole walk even if a receiver changes the
    // field it came from. SendMsg passes its link's own send channel here.
    const TDXMsgChannel ch = channel;
    if (broadCast_ && !IsDestroying()) {
        if (debugMemo_
            && (debugTimerMessages_ || !(msg.Name == "M_Timer1" || msg.Name == "M_Timer2"))) {
            debugMemo_->AppendLine(DebugLine(sender, ch, msg));
            // Trims from the front so the log holds at most the seven newest lines.
            while (debugMemo_->LineCount() > 7)
                debugMemo_->DeleteFirstLine();
        }
        // A receiver may change the membership while being told; walk a copy and skip any
        // member that has left in the meantime (looked up only once someone has left: a window's
        // hub has hundreds of members and is told something on every tick).
        const std::vector<Component*> members = Members();
        // While Departures() still equals this value, no member has left, and the HasMember lookup
        // is skipped.
        const std::uint64_t departures = Departures();
        for (Component* member : members) {
            // Membership first: a member that left may be gone.
            if (Departures() != departures && !HasMember(member))
                continue;
            // A sender never receives its own message back, and members already being destroyed
            // are passed over.
            if (member == sender || member->IsDestroying())
                continue;
            auto* holder = dynamic_cast<TzmDXLinkHolder*>(member);
            if (!holder)
                continue;
            TzmDXMessagerLink& link = holder->zmDXMessagerLink();
            const TDXMsgChannel& receive = link.ReceiveChannel();
            // "ALL" on either side matches: a receiver on ALL hears every channel, and a message
            // sent on ALL reaches every receiver. A receiver on CHANNEL1 skips a message on
            // CHANNEL2.
            if (!(receive == "ALL" || receive == ch || ch == "ALL"))
                continue;
            // A member that is itself a hub sees this hub as the sender; every other member sees
            // the original sender.
            Component* passedSender = dynamic_cast<TzmDXMessager*>(member) ? this : sender;
            link.Deliver(passedSender, msg);
        }
    }
    // Runs even when broadcasting is off or the hub is being destroyed, and gets the copied
    // channel.
    if (OnzmDXBroadCast)
        OnzmDXBroadCast(sender, ch, msg);
}

void TzmDXMessager::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXComponentList::MessageReceive(sender, msg);
    // Relays on this hub's own send channel, not on the channel the message arrived on.
    Broadcast(sender, zmDXMessagerLink().SendChannel(), msg);
}

void TzmDXMessager::Loaded()
{
    TzmDXComponentList::Loaded();
    // The debug log starts empty after loading.
    if (debugMemo_)
        debugMemo_->Clear();
}

} // namespace nd
