// TzmDXTextBool: a status text lit while a flag is true, blinking when asked. The flag comes
// from its value message, or from asking for it once per interval.
// Thread: GUI. MessageReceive may run on another thread; a value arriving there is held in a
// pending slot and applied at the next tick.
#pragma once

#include "visual/PendingMessage.h"
#include "visual/TzmDXTextBoolCustom.h"

namespace nd {

class TzmDXTextBool : public TzmDXTextBoolCustom {
public:
    explicit TzmDXTextBool(Component* owner = nullptr, QWidget* parent = nullptr);

    bool zmDXValue() const { return value_; }
    // A change starts the blink lit and shows at the next tick.
    void SetzmDXValue(bool value);
    bool zmDXBlink() const { return blink_; }
    void SetzmDXBlink(bool blink) { blink_ = blink; }

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void TimerStep() override;
    // Asks for the flag, then shows it (or the blink phase).
    void IntervalElapsed() override;

private:
    bool value_ = false;
    bool blink_ = true;
    BlinkPhase phase_;
    PendingMessage pendingValue_;
};

} // namespace nd
