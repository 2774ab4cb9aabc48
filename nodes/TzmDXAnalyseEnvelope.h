// TzmDXAnalyseEnvelope: an envelope follower with attack, hold and decay over the magnitudes of
// all its inputs; its own block carries the envelope as a control signal.
// Thread: Process on the audio thread (lock-free, no allocation); setters, messages and stream
// operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"
#include "nodes/EnvelopeFollower.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXAnalyseEnvelope : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXAnalyseEnvelope(Component* owner);

    // The attack, hold and decay constants in samples. A change is announced in seconds under the
    // matching time message (undoable); counts below 16 are taken as 16.
    TDXSampleCount zmDXAttackSampleCount() const { return Count(kAttack); }
    void SetzmDXAttackSampleCount(TDXSampleCount count) { SetCount(kAttack, count); }
    TDXSampleCount zmDXHoldSampleCount() const { return Count(kHold); }
    void SetzmDXHoldSampleCount(TDXSampleCount count) { SetCount(kHold, count); }
    TDXSampleCount zmDXDecaySampleCount() const { return Count(kDecay); }
    void SetzmDXDecaySampleCount(TDXSampleCount count) { SetCount(kDecay, count); }
    // The same in seconds; writing rounds to samples, at least 16.
    TDXTime zmDXAttackTime() const { return Time(kAttack); }
    void SetzmDXAttackTime(TDXTime seconds) { SetTime(kAttack, seconds); }
    TDXTime zmDXHoldTime() const { return Time(kHold); }
    void SetzmDXHoldTime(TDXTime seconds) { SetTime(kHold, seconds); }
    TDXTime zmDXDecayTime() const { return Time(kDecay); }
    void SetzmDXDecayTime(TDXTime seconds) { SetTime(kDecay, seconds); }

    // Output the reciprocal of the envelope.
    bool zmDXInvert() const { return invert_.load(std::memory_order_relaxed); }
    void SetzmDXInvert(bool invert) { invert_.store(invert, std::memory_order_relaxed); }
    // The scale of the output; a change is announced in dB under zmDXMessageOffsetLeveldB
    // (undoable).
    TDXSample32 zmDXOffsetLevel() const { return offset_.load(std::memory_order_relaxed); }
    void SetzmDXOffsetLevel(TDXSample32 level);
    // The offset in dB relative to 32767, whatever zmDXdb0Level is.
    TDXdb zmDXOffsetLeveldB() const;
    void SetzmDXOffsetLeveldB(TDXdb dB);

    std::string zmDXMessageAttackTime() const { return messages_[kAttack].Str(); }
    void SetzmDXMessageAttackTime(const std::string& name) { messages_[kAttack] = name; }
    std::string zmDXMessageHoldTime() const { return messages_[kHold].Str(); }
    void SetzmDXMessageHoldTime(const std::string& name) { messages_[kHold] = name; }
    std::string zmDXMessageDecayTime() const { return messages_[kDecay].Str(); }
    void SetzmDXMessageDecayTime(const std::string& name) { messages_[kDecay] = name; }
    std::string zmDXMessageOffsetLeveldB() const { return messageOffset_.Str(); }
    void SetzmDXMessageOffsetLeveldB(const std::string& name) { messageOffset_ = name; }

    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    enum Constant { kAttack, kHold, kDecay };

    TDXSampleCount Count(Constant c) const { return counts_[c].load(std::memory_order_relaxed); }
    void SetCount(Constant c, TDXSampleCount count);
    TDXTime Time(Constant c) const { return SamplesToSeconds(Count(c)); }
    void SetTime(Constant c, TDXTime seconds);

    std::atomic<TDXSampleCount> counts_[3] { 16, 16, 16 };
    std::atomic<bool> invert_ { false };
    std::atomic<TDXSample32> offset_;
    TDXMsgString messages_[3] { "M_Time", "M_Time", "M_Time" };
    TDXMsgString messageOffset_ = "M_VolumedB";
    EnvelopeFollower follower_; // audio thread
};

} // namespace nd
