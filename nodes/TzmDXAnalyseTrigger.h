// TzmDXAnalyseTrigger: a level trigger that passes its input through. The audio thread only marks
// that the threshold was reached; the GUI tick ("M_Timer1") sends the trigger message and counts
// the dead time during which the input is not examined.
// Thread: Process on the audio thread (lock-free, no allocation); setters, messages, Timer1 and
// stream operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"
#include "nodes/LevelTrigger.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXAnalyseTrigger : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXAnalyseTrigger(Component* owner);

    // The threshold: 0 or above fires at or above it, a negative value at or below it. A change
    // is announced in dB under zmDXMessageTriggerLeveldB (undoable).
    TDXSample32 zmDXTriggerLevel() const { return level_.load(std::memory_order_relaxed); }
    void SetzmDXTriggerLevel(TDXSample32 level);
    // The threshold's magnitude relative to zmDXdb0Level; writing sets a non-negative threshold.
    TDXdb zmDXTriggerLeveldB() const;
    void SetzmDXTriggerLeveldB(TDXdb dB);
    std::string zmDXMessageTriggerLeveldB() const { return messageLeveldB_.Str(); }
    void SetzmDXMessageTriggerLeveldB(const std::string& name) { messageLeveldB_ = name; }
    std::string zmDXMessageTrigger() const { return messageTrigger_.Str(); }
    void SetzmDXMessageTrigger(const std::string& name) { messageTrigger_ = name; }
    TDXTriggerMode zmDXTriggerMode() const { return mode_.load(std::memory_order_relaxed); }
    // Unknown modes are ignored.
    void SetzmDXTriggerMode(TDXTriggerMode mode);
    // Dead time after a trigger in GUI ticks; negative values are stored as 0. Ends a dead time
    // under way.
    std::int32_t zmDXTriggerTimeOut() const { return timeOut_; }
    void SetzmDXTriggerTimeOut(std::int32_t ticks);

    // Whether the audio side has triggered since the last tick, and the dead time left in ticks.
    bool Triggered() const { return triggered_.load(std::memory_order_acquire); }
    std::int32_t TimeOutCounter() const { return timeOutCounter_.load(std::memory_order_relaxed); }

    int InputMode() const override { return imProcessAndPass; }
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Timer1() override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    std::atomic<TDXSample32> level_ { 0 };
    std::atomic<TDXTriggerMode> mode_ { TDXTriggerMode::trgOnUpDn };
    std::int32_t timeOut_ = 10;
    // Set by Process, cleared by Timer1 after the dead time was started.
    std::atomic<bool> triggered_ { false };
    std::atomic<std::int32_t> timeOutCounter_ { 0 }; // written by the GUI only
    TDXMsgString messageLeveldB_ = "M_TriggerLeveldB";
    TDXMsgString messageTrigger_ = "M_Trigger";
};

} // namespace nd
