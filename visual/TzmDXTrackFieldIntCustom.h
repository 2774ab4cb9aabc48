// TzmDXTrackFieldIntCustom: the X/Y field bound to its hub: every position change is marked and
// sent, the tick ("M_Timer1") applies what arrived since the last one and runs the motion, a
// reset message clears the change mark.
// Thread: GUI. MessageReceive may run on the sender's thread (MIDI reception, the plug-in bridge):
// there it only posts into PendingMessage slots or stores the atomic speed and bowl; the tick on
// the GUI thread applies the rest. Message names are set before the field joins a hub.
#pragma once

#include "engine/TDXMsg.h"
#include "visual/PendingMessage.h"
#include "visual/TzmDXTrackFieldMessager.h"

#include <string>

namespace nd {

inline constexpr const char* kGuiTickMessage = "M_Timer1";
inline constexpr const char* kGlobalTrackbarResetMessage = "M_GlobalTrackbarReset";

class TzmDXTrackFieldIntCustom : public TzmDXTrackFieldMessager {
public:
    explicit TzmDXTrackFieldIntCustom(Component* owner = nullptr, QWidget* parent = nullptr);

    // Set by every position change. Clearing it while the field has a hub waits for the next tick,
    // like the reset message; without a hub it clears at once.
    bool zmDXHasChanged() const { return hasChanged_; }
    void SetzmDXHasChanged(bool changed);
    std::string zmDXMessageReset() const { return messageReset_.Str(); }
    void SetzmDXMessageReset(const std::string& name) { messageReset_ = name; }
    bool zmDXSelShow() const { return selShow_; }
    void SetzmDXSelShow(bool on) { selShow_ = on; }
    bool zmDXSelShowNext() const { return selShowNext_; }
    void SetzmDXSelShowNext(bool on) { selShowNext_ = on; }
    // The integer positions are sent under these names ("M_No": never).
    std::string MessagePositionX() const { return messagePositionX_.Str(); }
    void SetMessagePositionX(const std::string& name) { messagePositionX_ = name; }
    std::string MessagePositionY() const { return messagePositionY_.Str(); }
    void SetMessagePositionY(const std::string& name) { messagePositionY_ = name; }

    void SetPosition(int x, int y) override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

protected:
    // The position changed: mark it and send it.
    virtual void PositionChanged();
    // At the tick, with the link muted: apply the values that arrived since the last one.
    virtual void ApplyPendingValues() { }

private:
    void OnGuiTick();

    bool hasChanged_ = false;
    TDXMsgString messageReset_ = "M_Reset";
    bool selShow_ = true;
    bool selShowNext_ = false;
    TDXMsgString messagePositionX_ = kNoMessage;
    TDXMsgString messagePositionY_ = kNoMessage;
    PendingMessage pendingReset_;
};

} // namespace nd
