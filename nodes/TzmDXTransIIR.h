// TzmDXTransIIR: the filter node. Runs its input through one biquad whose design follows the
// node's mode, frequency and quality.
// Thread: GetOutput, Process and ApplyChanges run on the audio thread (lock-free, no allocation);
// setters, messages and the stream operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"
#include "nodes/TDXBiquad.h"

#include <atomic>
#include <string>

namespace nd {

using TDXFrequency = double; // Hz

class TzmDXTransIIR : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    // The deferred change that redesigns the filter.
    static constexpr int kRedesignFlag = 4;

    explicit TzmDXTransIIR(Component* owner);

    TDXFrequency zmDXFrequency() const { return frequency_.load(std::memory_order_relaxed); }
    // Below 0.0001 Hz becomes 0.0001; a value that is no number is ignored.
    void SetzmDXFrequency(TDXFrequency hz);
    double zmDXQ() const { return q_.load(std::memory_order_relaxed); }
    // Below 0.0000001 becomes 0.0000001; a value that is no number is ignored.
    void SetzmDXQ(double q);
    TDXIIRMode zmDXIIRMode() const { return mode_.load(std::memory_order_relaxed); }
    // An unknown mode is taken as iirBypass, which it acts as.
    void SetzmDXIIRMode(TDXIIRMode mode);
    std::string zmDXMessageFrequency() const { return messageFrequency_.Str(); }
    void SetzmDXMessageFrequency(const std::string& name);
    std::string zmDXMessageQ() const { return messageQ_.Str(); }
    void SetzmDXMessageQ(const std::string& name);

    // The filter as designed and run so far (audio thread while running).
    const TDXBiquad& Filter() const { return filter_; }

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void ApplyChanges(TDXPending pending) override;
    void SampleRateChanged() override;
    void Loaded() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    std::atomic<TDXFrequency> frequency_ { 440.0 };
    std::atomic<double> q_ { 1.0 };
    std::atomic<TDXIIRMode> mode_ { TDXIIRMode::iirLowpass };
    TDXMsgString messageFrequency_ = "M_ValueDouble";
    TDXMsgString messageQ_ = "M_ValueDouble";
    TDXBiquad filter_; // states start at 0 and are never cleared
};

} // namespace nd
