// TzmDXMsgCount: counts one message and turns every (stop + 1)-th occurrence into another
// message and an event, once or in a loop.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmDXComponent.h"

#include <functional>

namespace nd {

using TDXMsgUserProc = std::function<void(Component* sender, const TDXMsg& msg)>;

class TzmDXMsgCount : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXMsgCount(Component* owner);

    bool zmDXEnabled() const { return enabled_; }
    void SetzmDXEnabled(bool enabled);
    bool zmDXLoop() const { return loop_; }
    void SetzmDXLoop(bool loop);
    int zmDXCount() const { return count_; }
    // Clamped to 0 .. zmDXStop.
    void SetzmDXCount(int count);
    int zmDXStop() const { return stop_; }
    // Clamped to at least 0; lowers zmDXCount to it.
    void SetzmDXStop(int stop);
    const TDXMsgString& zmDXMessageCount() const { return messageCount_; }
    void SetzmDXMessageCount(const TDXMsgString& name);
    const TDXMsgString& zmDXMessageTrigger() const { return messageTrigger_; }
    void SetzmDXMessageTrigger(const TDXMsgString& name);
    TDXMsgUserProc OnzmDXTrigger;

    // Counts from zero again, enabled.
    void Restart();

    void MessageReceive(Component* sender, TDXMsg& msg) override;

private:
    bool enabled_ = false;
    bool loop_ = true;
    int count_ = 0;
    int stop_ = 1;
    TDXMsgString messageCount_ = "M_Timer1";
    TDXMsgString messageTrigger_ = "M_Trigger";
};

} // namespace nd
