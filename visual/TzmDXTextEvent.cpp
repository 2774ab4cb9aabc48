/*
 * Marks an event hold from two sources: incoming value messages, and a query made on every tick.
 * EventTextTick then turns the interval counter and that hold into a state to show, and a state it
 * returns is passed to ShowState.
 */
#include "visual/TzmDXTextEvent.h"

#include "visual/MessageQuery.h"

namespace nd {

TzmDXTextEvent::TzmDXTextEvent(Component* owner, QWidget* parent)
    : TzmDXTextBoolCustom(owner, parent)
{
    SetzmDXText1("Overload");
    SetzmDXColor1(clRed);
    SetzmDXColor1Back(clMaroon);
}

void TzmDXTextEvent::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTextBoolCustom::MessageReceive(sender, msg);
    // Only a true value marks the hold. A false one leaves it as it is, so no message turns the
    // text dark.
    if (msg.Name == MessageValue() && msg.BoolValue)
        hold_.Mark();
}

void TzmDXTextEvent::TimerStep()
{
    if (const auto answer = Query(zmDXMessagerLink(), MessageValue().View());
        answer && answer->BoolValue)
        hold_.Mark();
    // When EventTextTick returns no state, the text keeps whatever it shows now.
    if (const auto lit = EventTextTick(Counter(), hold_))
        ShowState(*lit);
}

} // namespace nd
