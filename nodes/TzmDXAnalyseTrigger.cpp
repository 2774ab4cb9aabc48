/*
 * Publishes the trigger threshold, its dB view, the mode, the dead time and two message names.
 * Process, on the audio thread, scans the connected blocks against the threshold and only raises a
 * flag. Timer1, on the GUI thread, turns that flag into the trigger message and loads the
 * dead-time counter, which keeps Process from looking at input until the counter has been counted
 * down to 0. The threshold alone is streamed, and a change is announced both as an undoable change
 * and as a dB message.
 */
#include "nodes/TzmDXAnalyseTrigger.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/LevelFunctions.h"
#include "engine/StreamPrimitives.h"
#include "nodes/AnalysisProperties.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXAnalyseTrigger::StaticClassInfo()
{
    using N = TzmDXAnalyseTrigger;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXAnalyseTrigger", &TzmDXTransInput::StaticClassInfo());
        b.Integer("zmDXTriggerLevel", &N::zmDXTriggerLevel, &N::SetzmDXTriggerLevel)
            .Double("zmDXTriggerLeveldB", &N::zmDXTriggerLeveldB, &N::SetzmDXTriggerLeveldB)
            .String("zmDXMessageTriggerLeveldB", &N::zmDXMessageTriggerLeveldB,
                &N::SetzmDXMessageTriggerLeveldB)
            .String("zmDXMessageTrigger", &N::zmDXMessageTrigger, &N::SetzmDXMessageTrigger)
            .Enumeration("zmDXTriggerMode", &N::zmDXTriggerMode, &N::SetzmDXTriggerMode,
                { "trgOnUp", "trgOnDn", "trgOnUpDn" })
            .Integer("zmDXTriggerTimeOut", &N::zmDXTriggerTimeOut, &N::SetzmDXTriggerTimeOut);
        PublishAnalysisProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXAnalyseTrigger::TzmDXAnalyseTrigger(Component* owner)
    : TzmDXTransInput(owner)
{
}

void TzmDXAnalyseTrigger::SetzmDXTriggerLevel(TDXSample32 level)
{
    // An unchanged level returns before the undo bracket and before the dB message. Receiving the
    // level's own message with an equal value therefore sends nothing.
    if (level == zmDXTriggerLevel())
        return;
    BeforeChange();
    level_.store(level, std::memory_order_relaxed);
    // Sent after the store and inside the undo bracket, so receivers read the new threshold in dB.
    zmDXMessagerLink().SendDB(messageLeveldB_, zmDXTriggerLeveldB());
    AfterChange();
}

TDXdb TzmDXAnalyseTrigger::zmDXTriggerLeveldB() const
{
    return LevelToDb(zmDXTriggerLevel(), zmDXdb0Level());
}

void TzmDXAnalyseTrigger::SetzmDXTriggerLeveldB(TDXdb dB)
{
    if (!std::isnan(dB))
        SetzmDXTriggerLevel(DbToLevel(zmDXdb0Level(), dB));
}

void TzmDXAnalyseTrigger::SetzmDXTriggerMode(TDXTriggerMode mode)
{
    if (IsValidTriggerMode(mode))
        mode_.store(mode, std::memory_order_relaxed);
}

void TzmDXAnalyseTrigger::SetzmDXTriggerTimeOut(std::int32_t ticks)
{
    // Resetting the counter ends any dead time at once. A timeout of -5 is stored as 0, so after a
    // trigger tick Process examines the very next block.
    timeOut_ = std::max(ticks, 0);
    timeOutCounter_.store(0, std::memory_order_relaxed);
}

void TzmDXAnalyseTrigger::Process(const std::int32_t*, TDXBlocks inputs, int count)
{
    // Triggered first: its acquire makes the dead time that Timer1 started before clearing it
    // visible here.
    if (triggered_.load(std::memory_order_acquire)
        || timeOutCounter_.load(std::memory_order_relaxed) != 0)
        return;
    const TDXSample32 level = zmDXTriggerLevel();
    const TDXTriggerMode mode = zmDXTriggerMode();
    // Only the first block that reaches the threshold matters. Null blocks are skipped, and the
    // separate input pointer is not used.
    for (const std::int32_t* block : inputs) {
        if (block && BlockReachesLevel({ block, static_cast<std::size_t>(count) }, level, mode)) {
            triggered_.store(true, std::memory_order_release);
            return;
        }
    }
}

void TzmDXAnalyseTrigger::Timer1()
{
    TzmDXTransInput::Timer1();
    if (triggered_.load(std::memory_order_acquire)) {
        // The counter is stored before the flag is cleared with release. With timeOut_ at 10, this
        // tick loads 10, the next ten ticks count it down to 0, and only then does Process examine
        // input again.
        timeOutCounter_.store(timeOut_, std::memory_order_relaxed);
        triggered_.store(false, std::memory_order_release);
        zmDXMessagerLink().SendName(messageTrigger_);
    } else {
        const std::int32_t left = timeOutCounter_.load(std::memory_order_relaxed);
        // The counter never goes below 0, so idle ticks leave a finished dead time at 0.
        timeOutCounter_.store(std::max(left - 1, 0), std::memory_order_relaxed);
    }
}

void TzmDXAnalyseTrigger::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // A received dB value goes through the same NaN filter and change announcement as a property
    // write.
    if (msg.Name == messageLeveldB_)
        SetzmDXTriggerLeveldB(msg.dBValue);
}

void TzmDXAnalyseTrigger::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    // Only the threshold is streamed here; the mode, timeout and message names are not written by
    // this method.
    WriteInt(s, zmDXTriggerLevel());
}

void TzmDXAnalyseTrigger::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Read in the order SaveToStream writes. Loading through the setter announces the level and
    // sends it when it differs from the current one.
    SetzmDXTriggerLevel(ReadInt(s));
}

void TzmDXAnalyseTrigger::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // Matches the single int that SaveToStream writes, so SaveToStream, LoadFromStream and this
    // method must change together.
    size += 4;
}

} // namespace nd
