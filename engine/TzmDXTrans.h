// TzmDXTrans: the processing node. It owns its output block and computes it at most once per
// device cycle when pulled; spreads block size, rate and running state upstream; defers buffer
// work asked for while running; and glides parameters toward their targets.
// Thread: GetOutput, Process, ApplyChanges, the glide operations and everything they call run
// on the audio thread (lock-free, no allocation); setters, messages and Timer1 run on the GUI
// thread (may allocate).
#pragma once

#include "engine/AudioHandover.h"
#include "engine/PropertyTypes.h"
#include "engine/TzmDXComponent.h"
#include "engine/TzmDXTangleLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace nd {

// The blocks a node's inputs delivered in this cycle, in input order.
using TDXBlocks = std::span<const std::int32_t* const>;
// Deferred change flags: bit n stands for flag n (0 .. 7). Each class names its flags beside its
// ApplyChanges, apart from those of the classes it derives from.
using TDXPending = std::uint8_t;
constexpr TDXPending ChangeBit(int flag) { return static_cast<TDXPending>(1u << flag); }

inline constexpr int kMorphHold = 2;
inline constexpr int kMorphGlide = 3;
inline constexpr int kMorphJump = 4;
inline constexpr int kMorphCommandStop = 1;

class TzmDXTrans : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTrans(Component* owner);
    ~TzmDXTrans() override;

    // Published.
    bool zmDXOutputReady() const { return outputReady_.load(std::memory_order_relaxed); }
    void SetzmDXOutputReady(bool ready) { outputReady_.store(ready, std::memory_order_relaxed); }
    TDXSampleCount zmDXSampleCountDSP() const { return size_.load(std::memory_order_relaxed); }
    // Grows the buffer and spreads the size upstream; smaller sizes, and any size while running,
    // are ignored. Sizes are held within 16 .. kMaxBlockSamples (EngineLimits.h).
    void SetzmDXSampleCountDSP(TDXSampleCount count);
    TDXSampleRate zmDXSampleRate() const { return rate_.load(std::memory_order_relaxed); }
    void SetzmDXSampleRate(TDXSampleRate rate);
    TzmDXTangleLink& zmDXTangleLink() { return tangleLink_; }
    const TzmDXTangleLink& zmDXTangleLink() const { return tangleLink_; }

    // Published by the node classes.
    TDXTime zmDXMorphTime() const { return morphTime_.load(std::memory_order_relaxed); }
    void SetzmDXMorphTime(TDXTime seconds);
    std::string zmDXMessageMorphTime() const { return messageMorphTime_.Str(); }
    void SetzmDXMessageMorphTime(const std::string& name)
    {
        ChangeValue(messageMorphTime_, ShortString(name));
    }
    std::string zmDXMessageMorphCommand() const { return messageMorphCommand_.Str(); }
    void SetzmDXMessageMorphCommand(const std::string& name)
    {
        ChangeValue(messageMorphCommand_, ShortString(name));
    }
    TDXSample32 zmDXdb0Level() const { return db0Level_.load(std::memory_order_relaxed); }
    // Values <= 0 are ignored.
    void SetzmDXdb0Level(TDXSample32 level);
    TDXdbRange zmDXdbRange() const { return dbRange_; }
    // Also sets zmDXdb0Level from the range table.
    void SetzmDXdbRange(TDXdbRange range);

    // Sets the block size whether larger or smaller, and forces it upstream; ignored while running.
    void ForceBufferSize(TDXSampleCount count);
    bool Running() const { return running_.load(std::memory_order_relaxed); }
    void SetRunning(bool on);
    // A sink is pulled by a device and can never be another node's input.
    virtual bool IsSink() const { return false; }

    // Where the node sits on its form at design time (form data), for the 3D view.
    int DesignLeft() const { return designLeft_; }
    int DesignTop() const { return designTop_; }
    void SetDesignPosition(int left, int top)
    {
        designLeft_ = left;
        designTop_ = top;
    }

    // The pull: computes the block once per cycle parity and returns it (or nil).
    virtual const std::int32_t* GetOutput(int count, bool toggle);

    // The output block and how many samples are allocated for it now (0 without a buffer).
    std::int32_t* Buffer() { return buffer_.get(); }
    const std::int32_t* Buffer() const { return buffer_.get(); }
    int AllocatedSamples() const { return buffer_ ? size_.load(std::memory_order_relaxed) : 0; }

    // Virtual operations, in the order every node class knows them.
    virtual void SetBufferSize(TDXSampleCount count);
    virtual void BufferResized() { }
    virtual void SampleRateChanged();
    virtual void Db0LevelChanged() { }
    virtual void DSPOnChanged() { }
    virtual void Timer1() { }
    // Computes the block into Buffer; count never exceeds AllocatedSamples().
    virtual void Process(const std::int32_t* input, TDXBlocks inputs, int count);
    virtual void PropagateSetting(int kind);
    virtual void CopySampleRateTo(TzmDXTrans& target);
    virtual void ApplyChanges(TDXPending pending);
    virtual void MorphStop() { }
    virtual void ClearBuffer(int count);
    virtual void SilenceOnce(int count);

    // Deferred changes: a flag (0 .. 7) is applied at once while stopped, else by the audio
    // thread at its next ApplyPendingChanges. A flag already pending is not queued twice.
    void RequestChanges(int flag);
    void ApplyPendingChanges();
    TDXPending Pending() const { return pending_.load(std::memory_order_relaxed); }
    // Whether the buffer was reallocated since the last call.
    bool TakeBufferChanged() { return bufferChanged_.exchange(false, std::memory_order_relaxed); }

    double SamplesToSeconds(double samples) const;
    std::int32_t SecondsToSamples(double seconds) const;
    std::int32_t SecondsToSamplesMin16(double seconds) const;

    // The glide. MorphGliding tells, once per block and parameter, whether current still glides
    // toward target (else it snaps current to target); the Glide operations take one step.
    bool MorphGliding(double& current, double tolerance, double target);
    // True on every 64th call (one call per sample).
    bool MorphTick();
    void GlidePerSample(double& current, double target) const;
    void GlidePer64(double& current, double target) const;
    void GlidePerBlock(double& current, double target) const;
    // The per-sample glide of a loop over a gliding block: every 64th call (MorphTick) takes one
    // GlidePer64 step; true when current moved.
    bool GlideEvery64(double& current, double target);
    int MorphMode() const { return morphMode_.load(std::memory_order_relaxed); }
    void SetMorphMode(int mode) { morphMode_.store(mode, std::memory_order_relaxed); }
    bool Gliding() const { return gliding_.load(std::memory_order_relaxed); }
    double MorphCoefSample() const { return coefSample_.load(std::memory_order_relaxed); }
    double MorphCoef64() const { return coef64_.load(std::memory_order_relaxed); }
    double MorphCoefBlock() const { return coefBlock_.load(std::memory_order_relaxed); }

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void AfterChange() override;
    int StreamVersion() const override { return 7; }
    void SetName(const std::string& name) override;
    void Notification(Component* component, Operation operation) override;

protected:
    // Where a node's sample memory comes from; nil when there is none to be had.
    virtual std::unique_ptr<std::int32_t[]> AllocateSamples(TDXSampleCount count);
    // Tells the user that memory for a table, ring or line ran out (GUI thread).
    static void ReportOutOfMemory();
    // The audio side of a deferred hand-over (deferred change flag): swaps the offered object in
    // through swapIn (see AudioHandover::TakeOffered) and, when the offer must wait for room,
    // asks for flag again at the next cycle.
    template <class T, class SwapIn>
    HandoverTurn SwapInOffered(AudioHandover<T>& handover, int flag, SwapIn&& swapIn) noexcept
    {
        const HandoverTurn turn = handover.TakeOffered(!Running(), std::forward<SwapIn>(swapIn));
        if (turn == HandoverTurn::Waiting)
            RequestChanges(flag);
        return turn;
    }

    bool LastToggle() const { return lastToggle_; }
    void SetLastToggle(bool toggle) { lastToggle_ = toggle; }
    bool Silent() const { return silent_; }
    void SetSilent(bool silent) { silent_ = silent; }
    // Pushes one kind of setting (0 running, 1 rate, 2 size, 3 forced size, 4 all) to target.
    void PushSetting(TzmDXTrans& target, int kind);
    // Calls Process inside one glide block: a jump asked for before the block applies to every
    // parameter of the block and then ends.
    void ProcessBlock(const std::int32_t* input, TDXBlocks inputs, int count);

private:
    void UpdateMorphCoefficients();

    std::unique_ptr<std::int32_t[]> buffer_;
    std::atomic<TDXSampleCount> size_ { kMinSampleCount };
    std::atomic<TDXSampleRate> rate_ { 44100 };
    std::atomic<bool> outputReady_ { false };
    std::atomic<bool> running_ { false };
    std::atomic<bool> bufferChanged_ { false };
    std::atomic<TDXPending> pending_ { 0 };
    std::atomic<TDXSample32> db0Level_ { 32767 };
    TDXdbRange dbRange_ = TDXdbRange::dBr90dB;
    TDXMsgString messageMorphTime_ = "M_MorphTime";
    TDXMsgString messageMorphCommand_ = "M_MorphCommand";

    std::atomic<TDXTime> morphTime_ { 0.0 };
    std::atomic<double> coefSample_ { -1.0 };
    std::atomic<double> coef64_ { -1.0 };
    std::atomic<double> coefBlock_ { -1.0 };
    std::atomic<int> morphMode_ { kMorphGlide };
    std::atomic<bool> gliding_ { false };
    int morphCounter_ = 0; // audio thread
    bool jumpBlock_ = false; // audio thread: this block jumps
    bool jumpUsed_ = false; // audio thread: a parameter jumped in this block

    bool lastToggle_ = false; // audio thread
    bool silent_ = false; // audio thread
    int designLeft_ = 0;
    int designTop_ = 0;
    TzmDXTangleLink tangleLink_;
};

} // namespace nd
