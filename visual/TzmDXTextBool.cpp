/*
 * Shows a boolean state that blinks through a phase. A new value arrives directly on the GUI
 * thread, is posted from other threads and taken up in TimerStep, or is queried at each interval.
 * Every change restarts the phase.
 */
#include "visual/TzmDXTextBool.h"

#include "visual/MessageQuery.h"

#include <QThread>

namespace nd {

TzmDXTextBool::TzmDXTextBool(Component* owner, QWidget* parent)
    : TzmDXTextBoolCustom(owner, parent)
{
    SetzmDXText1("On Air");
}

void TzmDXTextBool::SetzmDXValue(bool value)
{
    // A repeated value is ignored, so the blink phase is not restarted.
    if (value == value_)
        return;
    value_ = value;
    phase_.Restart();
    Counter().ElapseAtNextStep();
}

void TzmDXTextBool::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTextBoolCustom::MessageReceive(sender, msg);
    if (msg.Name != MessageValue())
        return;
    // Only the control's own thread applies the value at once; other threads post it for the next
    // timer step.
    if (QThread::currentThread() == thread())
        SetzmDXValue(msg.BoolValue);
    else
        pendingValue_.Post(msg);
}

void TzmDXTextBool::TimerStep()
{
    if (const auto posted = pendingValue_.Take())
        SetzmDXValue(posted->boolean);
    TzmDXTextBoolCustom::TimerStep();
}

void TzmDXTextBool::IntervalElapsed()
{
    if (const auto answer = Query(zmDXMessagerLink(), MessageValue().View()))
        SetzmDXValue(answer->BoolValue);
    // The phase is advanced on every interval, whether or not the query answered.
    ShowState(phase_.Next(value_, blink_));
}

} // namespace nd
