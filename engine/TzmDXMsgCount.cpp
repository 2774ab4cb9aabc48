/*
 * Counts arrivals of one named message. On every (stop + 1)-th arrival it sends the trigger
 * message through its own link, fires OnzmDXTrigger, and then restarts the count or disables
 * itself. The property setters go through ChangeValue or BeforeChange/AfterChange, while
 * MessageReceive writes the fields directly. Both setters keep the count within 0 to stop.
 */
#include "engine/TzmDXMsgCount.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXMsgCount::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXMsgCount> b("TzmDXMsgCount", &TzmDXComponent::StaticClassInfo());
        b.Boolean("zmDXEnabled", &TzmDXMsgCount::zmDXEnabled, &TzmDXMsgCount::SetzmDXEnabled)
            .Boolean("zmDXLoop", &TzmDXMsgCount::zmDXLoop, &TzmDXMsgCount::SetzmDXLoop)
            .Integer("zmDXCount", &TzmDXMsgCount::zmDXCount, &TzmDXMsgCount::SetzmDXCount)
            .Integer("zmDXStop", &TzmDXMsgCount::zmDXStop, &TzmDXMsgCount::SetzmDXStop)
            .String("zmDXMessageCount", &TzmDXMsgCount::zmDXMessageCount,
                &TzmDXMsgCount::SetzmDXMessageCount)
            .String("zmDXMessageTrigger", &TzmDXMsgCount::zmDXMessageTrigger,
                &TzmDXMsgCount::SetzmDXMessageTrigger);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXMsgCount::TzmDXMsgCount(Component* owner)
    : TzmDXComponent(owner)
{
}

void TzmDXMsgCount::SetzmDXEnabled(bool enabled) { ChangeValue(enabled_, enabled); }

void TzmDXMsgCount::SetzmDXLoop(bool loop) { ChangeValue(loop_, loop); }

// Clamped against the current stop, so raise stop before count: with stop 1, setting count to 5
// stores 1.
void TzmDXMsgCount::SetzmDXCount(int count) { ChangeValue(count_, std::clamp(count, 0, stop_)); }

void TzmDXMsgCount::SetzmDXStop(int stop)
{
    stop = std::max(stop, 0);
    if (stop == stop_)
        return;
    BeforeChange();
    stop_ = stop;
    // Lowering stop also lowers the count within the same change: count 4 with stop set to 2
    // leaves count 2.
    count_ = std::min(count_, stop_);
    AfterChange();
}

void TzmDXMsgCount::SetzmDXMessageCount(const TDXMsgString& name)
{
    ChangeValue(messageCount_, name);
}

void TzmDXMsgCount::SetzmDXMessageTrigger(const TDXMsgString& name)
{
    ChangeValue(messageTrigger_, name);
}

void TzmDXMsgCount::Restart()
{
    SetzmDXCount(0);
    SetzmDXEnabled(true);
}

void TzmDXMsgCount::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXComponent::MessageReceive(sender, msg);
    // Only the configured name counts, and messages that arrive while loading are ignored.
    if (!enabled_ || !(msg.Name == messageCount_) || IsLoading())
        return;
    // Counting is running state, not an edit: it bypasses undo and the modified mark.
    if (count_ < stop_) {
        // With stop 1, the first arrival moves count from 0 to 1, and the second finds count equal
        // to stop and triggers. With stop 0, every arrival triggers.
        ++count_;
        return;
    }
    // Goes out through this component's own link, so that link's send channel and the SendMsg
    // guards apply.
    zmDXMessagerLink().SendName(messageTrigger_);
    if (OnzmDXTrigger)
        OnzmDXTrigger(this, msg);
    // Without loop, one trigger disables counting, and count stays at stop until Restart or the
    // setters change it.
    if (loop_)
        count_ = 0;
    else
        enabled_ = false;
}

} // namespace nd
