/*
 * Keeps a meter's peak, hold and trigger levels. Each GUI tick first applies a threshold posted
 * from another thread, then queries the linked messager for the peak and hold levels. The setters
 * refuse NaN and raise a changed flag only for a new value; the Take methods read and clear it.
 */
#include "visual/TzmDXdbLevel.h"

#include "visual/MessageQuery.h"

#include <QThread>

#include <cmath>
#include <utility>

namespace nd {

TzmDXdbLevel::TzmDXdbLevel(Component* owner, QWidget* parent)
    : TzmDXdbVisual(owner, parent)
{
}

void TzmDXdbLevel::SetzmDXPeakLeveldB(TDXdb dB)
{
    // An identical answer leaves the changed flag as it was.
    if (std::isnan(dB) || dB == peakDb_)
        return;
    peakDb_ = dB;
    peakChanged_ = true;
}

void TzmDXdbLevel::SetzmDXHoldLeveldB(TDXdb dB)
{
    if (std::isnan(dB) || dB == holdDb_)
        return;
    holdDb_ = dB;
    holdChanged_ = true;
}

void TzmDXdbLevel::SetzmDXHoldLevelShow(bool show)
{
    holdShow_ = show;
    LevelChanged();
}

void TzmDXdbLevel::SetzmDXTriggerLeveldb(TDXdb dB)
{
    if (std::isnan(dB))
        return;
    if (dB != triggerDb_) {
        triggerDb_ = dB;
        triggerChanged_ = true;
    }
    // Unlike the peak and hold setters, this calls LevelChanged even when the value is unchanged.
    LevelChanged();
}

void TzmDXdbLevel::SetzmDXTriggerLevelShow(bool show)
{
    triggerShow_ = show;
    LevelChanged();
}

bool TzmDXdbLevel::TakePeakChanged() { return std::exchange(peakChanged_, false); }

bool TzmDXdbLevel::TakeHoldChanged() { return std::exchange(holdChanged_, false); }

void TzmDXdbLevel::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXdbVisual::MessageReceive(sender, msg);
    if (msg.Name != triggerMessage_)
        return;
    // On the widget's own thread the threshold applies now; on any other thread it waits in the
    // pending slot until TimerStep takes it.
    if (QThread::currentThread() == thread())
        SetzmDXTriggerLeveldb(msg.dBValue);
    else
        pendingTrigger_.Post(msg);
}

void TzmDXdbLevel::TimerStep()
{
    if (const auto posted = pendingTrigger_.Take())
        SetzmDXTriggerLeveldb(posted->dB);
    if (const auto answer = Query(zmDXMessagerLink(), askPeak_.View()))
        SetzmDXPeakLeveldB(answer->dBValue);
    if (const auto answer = Query(zmDXMessagerLink(), askHold_.View()))
        SetzmDXHoldLeveldB(answer->dBValue);
}

} // namespace nd
