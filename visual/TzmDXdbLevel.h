// TzmDXdbLevel: a level control that asks the peak meter nodes for their peak and hold levels on
// every GUI tick, and takes a trigger threshold from the message that announces it.
// Thread: GUI. MessageReceive may run on another thread; a threshold arriving there is held in a
// pending slot and applied at the next tick.
#pragma once

#include "visual/PendingMessage.h"
#include "visual/TzmDXdbVisual.h"

#include <string>

namespace nd {

// The level of silence before the first answer.
inline constexpr TDXdb kNoLevelDb = -192.0;

class TzmDXdbLevel : public TzmDXdbVisual {
public:
    explicit TzmDXdbLevel(Component* owner = nullptr, QWidget* parent = nullptr);

    TDXdb zmDXPeakLeveldB() const { return peakDb_; }
    // NaN is refused; a different value sets the peak's changed flag.
    void SetzmDXPeakLeveldB(TDXdb dB);
    std::string zmDXMessageAskPeakLeveldB() const { return askPeak_.Str(); }
    void SetzmDXMessageAskPeakLeveldB(const std::string& name) { askPeak_ = ShortString(name); }
    TDXdb zmDXHoldLeveldB() const { return holdDb_; }
    void SetzmDXHoldLeveldB(TDXdb dB);
    std::string zmDXMessageAskHoldLeveldB() const { return askHold_.Str(); }
    void SetzmDXMessageAskHoldLeveldB(const std::string& name) { askHold_ = ShortString(name); }
    bool zmDXHoldLevelShow() const { return holdShow_; }
    void SetzmDXHoldLevelShow(bool show);
    TDXdb zmDXTriggerLeveldb() const { return triggerDb_; }
    void SetzmDXTriggerLeveldb(TDXdb dB);
    std::string zmDXMessageTriggerLeveldB() const { return triggerMessage_.Str(); }
    void SetzmDXMessageTriggerLeveldB(const std::string& name)
    {
        triggerMessage_ = ShortString(name);
    }
    bool zmDXTriggerLevelShow() const { return triggerShow_; }
    void SetzmDXTriggerLevelShow(bool show);

    // Whether the level changed since the last take; each take clears its flag.
    bool TakePeakChanged();
    bool TakeHoldChanged();
    bool TriggerChanged() const { return triggerChanged_; }

    // Inherited first; then the threshold message.
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    // Only while the window is shown: a hidden meter neither asks nor draws.
    bool UpdateAllowed() const override { return IsOnVisibleForm(); }
    // Asks for the peak and the hold level; an unanswered question leaves the level as it was.
    void TimerStep() override;
    // The trigger level or a show flag changed. Here: nothing.
    virtual void LevelChanged() { }

private:
    TDXdb peakDb_ = kNoLevelDb;
    TDXdb holdDb_ = kNoLevelDb;
    TDXdb triggerDb_ = kNoLevelDb;
    TDXMsgString askPeak_ = "M_GET_PeakLeveldB";
    TDXMsgString askHold_ = "M_GET_HoldLeveldB";
    TDXMsgString triggerMessage_ = "M_TriggerLeveldB";
    bool holdShow_ = true;
    bool triggerShow_ = false;
    bool peakChanged_ = true;
    bool holdChanged_ = true;
    bool triggerChanged_ = true;
    PendingMessage pendingTrigger_;
};

} // namespace nd
