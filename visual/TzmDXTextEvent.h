// TzmDXTextEvent: a status text that lights at the tick after an event (an overload, a MIDI
// message) and goes dark an interval after the last one. Events are asked for on every tick and
// also taken from messages of the same name.
// Thread: GUI. MessageReceive may run on another thread (the MIDI thread); it only raises an
// atomic mark.
#pragma once

#include "visual/TzmDXTextBoolCustom.h"

namespace nd {

class TzmDXTextEvent : public TzmDXTextBoolCustom {
public:
    explicit TzmDXTextEvent(Component* owner = nullptr, QWidget* parent = nullptr);

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    // Asks whether an event happened; an event ends the interval at once, lighting the text.
    void TimerStep() override;

private:
    EventHold hold_;
};

} // namespace nd
