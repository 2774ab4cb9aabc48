// TzmDXTransDCO: the wavetable oscillator. Its table holds one cycle of a generated waveform (bent
// by the phase warp) or of a mono 16-bit wave file; it plays at zmDXFrequency, transposed by a
// MIDI key and frequency-modulated by its control input. A new waveform is built in the table slot
// not in use and crossfades in over the morph time.
// Thread: setters, messages, MorphStop, BuildTable and the stream operations on the GUI thread
// (may allocate). GetOutput, Process, ApplyChanges, TableResized and TableRebuilt on the audio
// thread while running (lock-free, no allocation), on the GUI thread while stopped.
#pragma once

#include "nodes/DcoKernel.h"
#include "nodes/DcoWaveforms.h"
#include "nodes/TzmDXTransTable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace nd {

// A MIDI key, 0 .. 127; 60 plays zmDXFrequency untransposed.
using TDXMidiKey = std::uint8_t;
inline constexpr TDXMidiKey kMaxMidiKey = 127;
inline constexpr TDXMidiKey kUntransposedKey = 60;

class TzmDXTransDCO : public TzmDXTransTable {
    ND_COMPONENT_CLASS
public:
    // Deferred changes: recompute the increments; end a crossfade where it is heading.
    static constexpr int kIncrementFlag = 2;
    static constexpr int kCrossfadeSettleFlag = 3;
    static_assert(kIncrementFlag != kTableSwitchFlag && kCrossfadeSettleFlag != kTableSwitchFlag);
    static constexpr TDXFrequency kMinFrequency = 0.000001;

    explicit TzmDXTransDCO(Component* owner);
    ~TzmDXTransDCO() override;

    TDXFrequency zmDXFrequency() const { return frequency_.load(std::memory_order_relaxed); }
    // Clamped to kMinFrequency .. zmDXSampleRate div 2; sends the value under
    // zmDXMessageFrequency (undoable). A value that is no number is ignored.
    void SetzmDXFrequency(TDXFrequency hz);
    TDXDCOMode zmDXDCOType() const { return type_; }
    // Builds the waveform when the type changes or a file is set; clears the file name
    // (undoable). Unknown types are ignored.
    void SetzmDXDCOType(TDXDCOMode type);
    TDXPhase zmDXPhase() const { return phase_; }
    // Clamped to 1 .. 99; applies like the type.
    void SetzmDXPhase(TDXPhase phase);
    // Hz per sample unit of the control input; negative values are ignored; sends the value under
    // zmDXMessageControlDepth (undoable).
    double zmDXControlDepth() const { return controlDepth_.load(std::memory_order_relaxed); }
    void SetzmDXControlDepth(double depth);
    // Transposes by 2^((key - 60) / 12) until the next change of frequency, type, phase, control
    // depth or file pitch (which set the key back to 60), or of the rate or block size. Not part
    // of a sheet, so not undoable.
    TDXMidiKey zmDXMidiKey() const { return midiKey_.load(std::memory_order_relaxed); }
    void SetzmDXMidiKey(TDXMidiKey key);
    // The pitch of one table cycle when the table is a file; clamped like the frequency; not
    // undoable.
    TDXFrequency zmDXFileFreq0() const { return fileFreq0_.load(std::memory_order_relaxed); }
    void SetzmDXFileFreq0(TDXFrequency hz);
    std::string zmDXMessageFrequency() const { return messageFrequency_.Str(); }
    void SetzmDXMessageFrequency(const std::string& name);
    std::string zmDXMessageControlDepth() const { return messageControlDepth_.Str(); }
    void SetzmDXMessageControlDepth(const std::string& name);
    std::string zmDXMessageMidiKey() const { return messageMidiKey_.Str(); }
    void SetzmDXMessageMidiKey(const std::string& name);

    // Frequency 440, dcoSin, phase 50 and control depth 0, through the setters.
    void ResetDefaults();
    // The frequency played (zmDXFrequency transposed by the key).
    TDXFrequency TransposedFrequency() const { return transposed_.load(std::memory_order_relaxed); }
    // The oscillators as the audio thread left them; read only while the node is stopped.
    const DcoKernel& Kernel() const { return kernel_; }

    void BuildTable(TableSlot& slot) override;
    void TableResized() override;
    void TableRebuilt() override;
    void Loaded() override;
    void BufferResized() override;
    void SampleRateChanged() override;
    int InputMode() const override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void ApplyChanges(TDXPending pending) override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    TDXFrequency ClampFrequency(TDXFrequency hz) const;
    // Drops any transposition and recomputes the increments (rate and block size changes).
    void Untranspose();
    void UpdateIncrements() noexcept;
    // Copies what the glide has reached for MorphStop.
    void PublishGlide() noexcept;

    std::atomic<TDXFrequency> frequency_ { 440.0 };
    std::atomic<TDXFrequency> transposed_ { 440.0 };
    std::atomic<double> controlDepth_ { 0.0 };
    std::atomic<TDXMidiKey> midiKey_ { kUntransposedKey };
    std::atomic<TDXFrequency> fileFreq0_ { 440.0 };
    TDXDCOMode type_ = TDXDCOMode::dcoSin;
    TDXPhase phase_ = kNeutralPhase;
    TDXMsgString messageFrequency_ = "M_ValueDouble";
    TDXMsgString messageControlDepth_ = "M_ValueDouble";
    TDXMsgString messageMidiKey_ = "M_MidiKey";

    DcoKernel kernel_; // audio thread
    // What the glide has reached, for MorphStop on the GUI thread.
    std::atomic<double> glidedIncrement_[2] { 0.0, 0.0 };
    std::atomic<double> glidedDepth_ { 0.0 };
};

} // namespace nd
