// TzmDXTransGranulCustom: the granular engine. It records its input into the delay ring and lets
// its generators cut windowed, pitch-shifted, filtered and panned grains out of that recording,
// mixing them into its own block (left), its first channel (right) and, dealt round-robin by
// generator, its further channels. The grain parameters come from NewGrainParameters and
// BlockParameters, which the cloud node overrides.
// Grains come from a pool sized when the node is created (a birth beyond it is dropped and
// counted); generators live in a fixed array published by an atomic count; the fill trigger is a
// request the audio thread takes at the start of a cycle; births reach the cloud view through a
// single-producer single-consumer queue.
// Thread: setters, messages, stream operations, UpdateRingSize, ParametersChanged and TakeBirths
// on the GUI thread (may allocate). GetOutput, Process and the grain hooks on the audio thread
// (lock-free, no allocation), or on the GUI thread while stopped.
#pragma once

#include "engine/EngineLimits.h"
#include "engine/SpscRing.h"
#include "granular/GrainPool.h"
#include "granular/TDXGrainBlock.h"
#include "granular/TDXGrainParams.h"
#include "granular/TzmDXTransGranulGenerator.h"
#include "nodes/TDXBiquad.h"
#include "nodes/TzmDXTransDelayCustom.h"
#include "nodes/TzmDXTransIIR.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace nd {

class TzmDXTransGranulCustom : public TzmDXTransDelayCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransGranulCustom(Component* owner);
    ~TzmDXTransGranulCustom() override;

    // Published by the cloud node. Values <= 0 are ignored, values above kMaxGenerators are held
    // there; generators beyond the ones created so far are created (undoable).
    int zmDXGenerators() const { return generators_.load(std::memory_order_relaxed); }
    void SetzmDXGenerators(int count);
    // Seconds between the births of neighbouring generators; negative becomes 0; announced under
    // zmDXMessageGeneratorBirthTime (undoable).
    double zmDXGeneratorBirthTime() const { return birthTime_.load(std::memory_order_relaxed); }
    void SetzmDXGeneratorBirthTime(double seconds);
    std::string zmDXMessageGeneratorBirthTime() const { return messageBirthTime_.Str(); }
    void SetzmDXMessageGeneratorBirthTime(const std::string& name)
    {
        ChangeValue(messageBirthTime_, ShortString(name));
    }
    // Seconds between automatic re-syncs of the generators; 0 switches it off, negative becomes
    // 0. Not stored in sheets, not undoable.
    double zmDXAutoSyncTime() const { return autoSyncTime_.load(std::memory_order_relaxed); }
    void SetzmDXAutoSyncTime(double seconds);

    // Published here.
    // True: record continuously; false: record one reach after each trigger, then freeze.
    // Changing it also switches recording on, without restarting the fill (undoable).
    bool zmDXUpDateAuto() const { return upDateAuto_.load(std::memory_order_relaxed); }
    void SetzmDXUpDateAuto(bool on);
    // Recording on. True starts a new fill; the audio thread takes the request at its next cycle
    // (at once while stopped). Not undoable.
    bool zmDXUpDateTrigger() const { return recording_.load(std::memory_order_relaxed); }
    void SetzmDXUpDateTrigger(bool on);
    std::string zmDXMessageUpDateTrigger() const { return messageTrigger_.Str(); }
    void SetzmDXMessageUpDateTrigger(const std::string& name)
    {
        ChangeValue(messageTrigger_, ShortString(name));
    }
    // Corner of the input high-pass; below 0.0001 Hz becomes 0.0001. Not undoable.
    TDXFrequency zmDXHPFrequency() const { return hpFrequency_.load(std::memory_order_relaxed); }
    void SetzmDXHPFrequency(TDXFrequency hz);
    // Filter mode handed to every new grain (undoable); unknown modes act as iirBypass.
    TDXIIRMode zmDXIIRMode() const { return iirMode_.load(std::memory_order_relaxed); }
    void SetzmDXIIRMode(TDXIIRMode mode);

    // Hooks. Called after anything that changes the reach (rate, block size, ring). Here: nothing.
    virtual void ParametersChanged() { }
    // Fills the grain fields of rec for a grain born at time (radians). Here: nothing.
    virtual void NewGrainParameters(TDXGrainParams& rec, double time);
    // Refreshes rec's Overlap and Length at block start. Here: nothing.
    virtual void BlockParameters(TDXGrainParams& rec, double time);
    // One per-block glide step of the glided values: generator count and birth time.
    virtual void GlideParameters();

    // Re-phases generator i (> 0) against generator i - 1 by the glided birth time.
    void SyncGenerator(int i) noexcept;
    void SyncAllGenerators() noexcept;
    // Discards every sounding grain (only while stopped, or on the audio thread).
    void ClearGrains() noexcept;
    // Sizes the ring for the largest values the grain parameters can reach (speeds as factors,
    // times in seconds): the ring grows, in steps of four seconds, to hold what a grain reads
    // during its whole life while recording moves on. Never beyond RingSamplesLimit.
    void UpdateRingSize(
        double maxSweep, double maxSpeed, double maxDelaySeconds, double maxLengthSeconds);

    // Samples one fill records (and the reach the ring is sized for).
    std::int32_t Reach() const { return reach_.load(std::memory_order_relaxed); }
    // Grains sounding at the end of the last block.
    int GrainCount() const { return grainCount_.load(std::memory_order_relaxed); }
    // Grains born since the node was created, and the most held at once (a grain ending in a block
    // is held until that block's end, beside those born in it); both as of the last block.
    std::int64_t BornGrainCount() const { return bornShown_.load(std::memory_order_relaxed); }
    int PeakGrainCount() const { return peakShown_.load(std::memory_order_relaxed); }
    // Samples rendered by all grains together since the node was created, as of the last block:
    // the work the grain loop did, for speed figures per grain-sample.
    std::int64_t GrainSampleCount() const
    {
        return grainSamplesShown_.load(std::memory_order_relaxed);
    }
    // Births refused because the grain pool was full, since the node was created.
    std::int64_t DroppedGrainCount() const
    {
        return droppedGrains_.load(std::memory_order_relaxed);
    }
    // Generators created so far (they are never destroyed before the node).
    int GeneratorsCreated() const { return created_.load(std::memory_order_acquire); }
    // A generator, for inspection while stopped.
    const TzmDXTransGranulGenerator& Generator(int i) const { return generatorSlots_[i]; }
    // The glided generator count as of the last block.
    double GlidedGeneratorCount() const
    {
        return glidedCountShown_.load(std::memory_order_relaxed);
    }
    // The cloud view's side of the birth queue: copies out up to out.size() records of grains
    // born since the last call (GUI thread only).
    std::size_t TakeBirths(std::span<TDXGrainParams> out) { return births_.Read(out); }

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    int InputMode() const override;
    void BufferResized() override;
    void SampleRateChanged() override;
    void DSPOnChanged() override;
    void DelayBufferResized() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    // Trigger requests, set on the GUI side and taken by the audio thread.
    static constexpr std::uint8_t kTriggerFill = 1; // recording on, fill restarted
    static constexpr std::uint8_t kTriggerOn = 2; // recording on, fill goes on
    static constexpr std::uint8_t kTriggerOff = 4; // recording off
    void RequestTrigger(std::uint8_t request);
    // Only the recording flag: safe from either thread.
    void ShowRecording(std::uint8_t request) noexcept;
    // The flag and the fill count: audio thread only (or before the node ever runs).
    void ApplyTrigger(std::uint8_t request) noexcept;
    void Record(const std::int32_t* input, int count) noexcept;
    void UpdateActivation() noexcept;
    void RunGenerator(TzmDXTransGranulGenerator& g, TDXGrainBlock& block) noexcept;
    void AutoSync(int count) noexcept;

    std::atomic<int> generators_ { 1 };
    std::atomic<double> birthTime_ { 0.0 };
    TDXMsgString messageBirthTime_ = "M_No";
    std::atomic<double> autoSyncTime_ { 10.0 };
    std::atomic<bool> upDateAuto_ { true };
    std::atomic<bool> recording_ { true };
    std::atomic<std::uint8_t> triggerRequest_ { 0 };
    TDXMsgString messageTrigger_ = "M_Trigger";
    std::atomic<TDXFrequency> hpFrequency_ { 20.0 };
    std::atomic<TDXIIRMode> iirMode_ { TDXIIRMode::iirLowpass };
    std::atomic<std::int32_t> reach_ { 1 };
    bool resizingRing_ = false; // GUI: UpdateRingSize is growing the ring

    // Generators: slots below created_ are complete and belong to the audio side.
    std::unique_ptr<TzmDXTransGranulGenerator[]> generatorSlots_;
    std::atomic<int> created_ { 0 };
    GrainPool pool_ { kGrainPoolCapacity };
    SpscRing<TDXGrainParams> births_ { kBirthQueueCapacity };
    std::atomic<int> grainCount_ { 0 };
    std::atomic<std::int64_t> droppedGrains_ { 0 };
    std::atomic<std::int64_t> bornShown_ { 0 };
    std::atomic<int> peakShown_ { 0 };
    std::atomic<std::int64_t> grainSamplesShown_ { 0 };
    std::atomic<double> glidedCountShown_ { 1.0 };

    // Audio thread state.
    double glidedCount_ = 1.0;
    double glidedBirthTime_ = 0.0;
    int activeCount_ = 0;
    std::int64_t born_ = 0;
    std::int64_t grainSamples_ = 0; // audio thread
    TDXBiquad highPass_;
    double highPassFrequency_ = -1.0; // the corner and rate the high-pass is designed for
    TDXSampleRate highPassRate_ = 0;
    std::int32_t fillCount_ = 0;
    double time_ = 0.0;
    std::int64_t syncCounter_ = 0;
    bool resync_ = false;
};

} // namespace nd
