// TzmDXTransPitch: the pitch shifter node. Shifts its first input by a speed factor without
// changing its duration (PitchShifter), reading the delay base's ring and weighting the two taps
// with the node's window table, which peaks at 4095. The speed glides once per 64 samples.
// Thread: setters, messages, stream operations and MorphStop on the GUI thread (may allocate);
// Process on the audio thread (lock-free, no allocation).
#pragma once

#include "nodes/PitchShifter.h"
#include "nodes/TzmDXTransDelayCustom.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXTransPitch : public TzmDXTransDelayCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransPitch(Component* owner);
    ~TzmDXTransPitch() override;

    // The pitch factor: 2 an octave up, 0.5 an octave down. Sends the new value under
    // zmDXMessageSpeed (undoable); a value that is no finite number is ignored.
    double zmDXSpeed() const { return speed_.load(std::memory_order_relaxed); }
    void SetzmDXSpeed(double speed);
    std::string zmDXMessageSpeed() const { return messageSpeed_.Str(); }
    void SetzmDXMessageSpeed(const std::string& name)
    {
        ChangeValue(messageSpeed_, ShortString(name));
    }

    // The factor actually used, gliding toward zmDXSpeed.
    double GlidedSpeed() const { return glidedSpeed_.load(std::memory_order_relaxed); }
    // The shifter's state (audio thread while running).
    const PitchShifter& Shifter() const { return shifter_; }

    // The shifter reads the first min(zmDXSampleCountBuffer, ring in use) samples of the ring; a
    // change of that length, at the start of the cycle that uses it, restarts the read distance.
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    std::atomic<double> speed_ { 1.0 };
    TDXMsgString messageSpeed_ = "M_ValueDouble";
    std::atomic<double> glidedSpeed_ { 1.0 };
    PitchShifter shifter_; // audio thread while running
};

} // namespace nd
