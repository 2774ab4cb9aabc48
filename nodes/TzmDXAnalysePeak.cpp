/*
 * Publishes the peak and hold levels, their dB views and the names of the messages that ask for
 * them. Process runs on the audio thread: it folds every connected block into a local meter built
 * from the stored levels, then writes the results back to the atomics. The GUI side reads those
 * atomics, answers the get messages and sets the reset flag that the next Process consumes.
 */
#include "nodes/TzmDXAnalysePeak.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/LevelFunctions.h"
#include "nodes/AnalysisProperties.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXAnalysePeak::StaticClassInfo()
{
    using N = TzmDXAnalysePeak;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXAnalysePeak", &TzmDXTransInput::StaticClassInfo());
        b.Integer("zmDXPeakLevel", &N::zmDXPeakLevel, &N::SetzmDXPeakLevel)
            .Double("zmDXPeakLeveldB", &N::zmDXPeakLeveldB, &N::SetzmDXPeakLeveldB)
            .String("zmDXMessageGetPeakLeveldB", &N::zmDXMessageGetPeakLeveldB,
                &N::SetzmDXMessageGetPeakLeveldB)
            .Integer("zmDXHoldLevel", &N::zmDXHoldLevel, &N::SetzmDXHoldLevel)
            .Double("zmDXHoldLeveldB", &N::zmDXHoldLeveldB, &N::SetzmDXHoldLeveldB)
            .String("zmDXMessageGetHoldLeveldB", &N::zmDXMessageGetHoldLeveldB,
                &N::SetzmDXMessageGetHoldLeveldB)
            .Boolean("zmDXReset", &N::zmDXReset, &N::SetzmDXReset)
            .Integer("zmDXHoldSteps", &N::zmDXHoldSteps, &N::SetzmDXHoldSteps);
        PublishAnalysisProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXAnalysePeak::TzmDXAnalysePeak(Component* owner)
    : TzmDXTransInput(owner)
{
}

TDXdb TzmDXAnalysePeak::zmDXPeakLeveldB() const
{
    return LevelToDb(zmDXPeakLevel(), zmDXdb0Level());
}

void TzmDXAnalysePeak::SetzmDXPeakLeveldB(TDXdb dB)
{
    // Only NaN is filtered here. Any other value is turned into a level against zmDXdb0Level and
    // stored as the raw peak.
    if (!std::isnan(dB))
        SetzmDXPeakLevel(DbToLevel(zmDXdb0Level(), dB));
}

TDXdb TzmDXAnalysePeak::zmDXHoldLeveldB() const
{
    return LevelToDb(zmDXHoldLevel(), zmDXdb0Level());
}

void TzmDXAnalysePeak::SetzmDXHoldLeveldB(TDXdb dB)
{
    if (!std::isnan(dB))
        SetzmDXHoldLevel(DbToLevel(zmDXdb0Level(), dB));
}

void TzmDXAnalysePeak::SetzmDXHoldSteps(std::int32_t steps)
{
    // A negative count such as -3 is stored as 0.
    holdSteps_.store(std::max(steps, 0), std::memory_order_relaxed);
}

void TzmDXAnalysePeak::Process(const std::int32_t* input, TDXBlocks inputs, int count)
{
    // The meter starts from the published levels and from the hold counter kept between calls, so
    // a call without a reset continues the running measurement.
    PeakMeter meter { zmDXPeakLevel(), zmDXHoldLevel(), holdCounter_ };
    // exchange clears the flag in the same step, so each reset request restarts the meter once.
    if (reset_.exchange(false, std::memory_order_relaxed))
        meter.Restart(zmDXHoldSteps());
    if (!input) {
        // With no input at all, the peak falls to 0; the hold is still updated below.
        meter.peak = 0;
    } else {
        for (const std::int32_t* block : inputs)
            if (block)
                meter.Accumulate({ block, static_cast<std::size_t>(count) });
    }
    meter.UpdateHold();
    peak_.store(meter.peak, std::memory_order_relaxed);
    hold_.store(meter.hold, std::memory_order_relaxed);
    holdCounter_ = meter.holdCounter;
}

void TzmDXAnalysePeak::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    if (msg.Name == "M_Timer2")
        SetzmDXReset(true);
    // The two names are checked separately. If both are set to the same name, the hold answer
    // overwrites the peak answer in the same message.
    if (msg.Name == messageGetPeak_) {
        msg.Answered = true;
        msg.dBValue = zmDXPeakLeveldB();
    }
    if (msg.Name == messageGetHold_) {
        msg.Answered = true;
        msg.dBValue = zmDXHoldLeveldB();
    }
}

void TzmDXAnalysePeak::Loaded()
{
    TzmDXTransInput::Loaded();
    // Whatever levels were loaded are cleared, so a loaded node starts measuring from 0.
    SetzmDXPeakLevel(0);
    SetzmDXHoldLevel(0);
}

} // namespace nd
