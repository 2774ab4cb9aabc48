// TzmDXAnalysePeak: a peak meter with peak hold that passes its input through unchanged. The audio
// thread keeps the levels in atomics; the GUI reads them, asks for them by message and asks for a
// new measurement at every "M_Timer2".
// Thread: Process on the audio thread (lock-free, no allocation); setters, messages and Loaded on
// the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"
#include "nodes/PeakMeter.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXAnalysePeak : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXAnalysePeak(Component* owner);

    // The largest magnitude since the last reset.
    TDXSample32 zmDXPeakLevel() const { return peak_.load(std::memory_order_relaxed); }
    void SetzmDXPeakLevel(TDXSample32 level) { peak_.store(level, std::memory_order_relaxed); }
    // The peak relative to zmDXdb0Level; writing sets the peak to that level.
    TDXdb zmDXPeakLeveldB() const;
    void SetzmDXPeakLeveldB(TDXdb dB);
    std::string zmDXMessageGetPeakLeveldB() const { return messageGetPeak_.Str(); }
    void SetzmDXMessageGetPeakLeveldB(const std::string& name) { messageGetPeak_ = name; }

    TDXSample32 zmDXHoldLevel() const { return hold_.load(std::memory_order_relaxed); }
    void SetzmDXHoldLevel(TDXSample32 level) { hold_.store(level, std::memory_order_relaxed); }
    TDXdb zmDXHoldLeveldB() const;
    void SetzmDXHoldLeveldB(TDXdb dB);
    std::string zmDXMessageGetHoldLeveldB() const { return messageGetHold_.Str(); }
    void SetzmDXMessageGetHoldLeveldB(const std::string& name) { messageGetHold_ = name; }

    // Asks the next Process to start a new measurement.
    bool zmDXReset() const { return reset_.load(std::memory_order_relaxed); }
    void SetzmDXReset(bool reset) { reset_.store(reset, std::memory_order_relaxed); }
    // How many resets the hold level survives without a larger peak; negative values count as 0.
    std::int32_t zmDXHoldSteps() const { return holdSteps_.load(std::memory_order_relaxed); }
    void SetzmDXHoldSteps(std::int32_t steps);

    int InputMode() const override { return imProcessAndPass; }
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;

private:
    std::atomic<TDXSample32> peak_ { 0 };
    std::atomic<TDXSample32> hold_ { 0 };
    std::atomic<bool> reset_ { false };
    std::atomic<std::int32_t> holdSteps_ { 10 };
    std::int32_t holdCounter_ = 0; // audio thread
    TDXMsgString messageGetPeak_ = "M_GET_PeakLeveldB";
    TDXMsgString messageGetHold_ = "M_GET_HoldLeveldB";
};

} // namespace nd
