/*
 * Implements the processing node: its output buffer, its block size, rate and running state,
 * deferred change flags, and the parameter glide. GetOutput pulls at most once per toggle parity
 * through ProcessBlock into the virtual Process; the base version only silences the buffer once.
 * Setting changes are refused while running, reallocate through SetBufferSize, recompute the glide
 * coefficients and are passed on through PropagateSetting, which subclasses map onto PushSetting.
 * RequestChanges queues flag bits that ApplyPendingChanges hands to ApplyChanges, and
 * MessageReceive turns timer and morph messages into Timer1, morph time and morph mode.
 */
#include "engine/TzmDXTrans.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/Numbers.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace nd {
namespace {

    std::string OutOfMemoryText() { return LangText("CDX_OutOfMemory"); }

    // 1 - e^(-3 / samples): after that many samples 5 % of the distance remains.
    double GlideCoefficient(double samples) { return -std::expm1(-3.0 / samples); }

} // namespace

const ClassInfo& TzmDXTrans::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTrans>("TzmDXTrans", &TzmDXComponent::StaticClassInfo())
              .Boolean(
                  "zmDXOutputReady", &TzmDXTrans::zmDXOutputReady, &TzmDXTrans::SetzmDXOutputReady)
              .Integer("zmDXSampleCountDSP", &TzmDXTrans::zmDXSampleCountDSP,
                  &TzmDXTrans::SetzmDXSampleCountDSP)
              .Integer(
                  "zmDXSampleRate", &TzmDXTrans::zmDXSampleRate, &TzmDXTrans::SetzmDXSampleRate)
              .Build();
    return info;
}

TzmDXTrans::TzmDXTrans(Component* owner)
    : TzmDXComponent(owner)
    , tangleLink_(*this)
{
}

TzmDXTrans::~TzmDXTrans() = default;

// Block size, rate and running state are engine state that devices push through the graph, not
// settings of a sheet: their setters announce no change.
void TzmDXTrans::SetzmDXSampleCountDSP(TDXSampleCount count)
{
    // Clamps before comparing, so a request beyond the limits compares as the limit itself.
    count = ClampBlockSamples(count);
    // Once a buffer exists, only growth goes on: with 256 allocated, 128 returns here and 512
    // reallocates.
    if (buffer_ && count <= zmDXSampleCountDSP())
        return;
    if (Running())
        return;
    SetBufferSize(count);
    // Kind 2, which PushSetting turns into SetzmDXSampleCountDSP on the target, so targets grow
    // and never shrink.
    PropagateSetting(2);
}

void TzmDXTrans::ForceBufferSize(TDXSampleCount count)
{
    if (Running())
        return;
    // Unlike SetzmDXSampleCountDSP, a smaller size reallocates too, and kind 3 makes targets do
    // the same through ForceBufferSize.
    SetBufferSize(ClampBlockSamples(count));
    PropagateSetting(3);
}

void TzmDXTrans::SetzmDXSampleRate(TDXSampleRate rate)
{
    // There is no equality check, so SampleRateChanged propagates and recomputes the coefficients
    // on every call.
    rate_.store(ClampSampleRate(rate), std::memory_order_relaxed);
    SampleRateChanged();
}

void TzmDXTrans::SetRunning(bool on)
{
    // The early return keeps a repeated set from propagating again or calling DSPOnChanged.
    if (Running() == on)
        return;
    running_.store(on, std::memory_order_relaxed);
    PropagateSetting(0);
    DSPOnChanged();
}

void TzmDXTrans::SetzmDXMorphTime(TDXTime seconds)
{
    if (!std::isfinite(seconds))
        return; // a broken message must not reach a sheet or the coefficients
    // When ChangeValue reports no change, the coefficients and the outgoing message are skipped.
    // This also ends an echo when nodes share the message name, because the echoed equal value
    // stops here.
    if (!ChangeValue(morphTime_, seconds))
        return;
    UpdateMorphCoefficients();
    // Other nodes listening on this name take the new time through MessageReceive.
    zmDXMessagerLink().SendDouble(messageMorphTime_, seconds);
}

void TzmDXTrans::SetzmDXdb0Level(TDXSample32 level)
{
    if (level <= 0)
        return;
    // The result of ChangeValue is not checked, so Db0LevelChanged runs even when the level was
    // already equal.
    ChangeValue(db0Level_, level);
    Db0LevelChanged();
}

void TzmDXTrans::SetzmDXdbRange(TDXdbRange range)
{
    if (!IsValidDbRange(range))
        return;
    ChangeValue(dbRange_, range);
    // The row's level still passes SetzmDXdb0Level's rule: a non-positive row level leaves the
    // level unchanged.
    SetzmDXdb0Level(DbRangeRow(range).db0Level);
}

const std::int32_t* TzmDXTrans::GetOutput(int count, bool toggle)
{
    // The toggle flips once per device cycle. Later pulls with the same parity get the block
    // already computed, so a node feeding two consumers computes once.
    if (toggle != lastToggle_) {
        lastToggle_ = toggle;
        ProcessBlock(nullptr, {}, count);
        SetzmDXOutputReady(true);
    }
    // Null when no buffer could be allocated.
    return buffer_.get();
}

void TzmDXTrans::ProcessBlock(const std::int32_t* input, TDXBlocks inputs, int count)
{
    // Whether this block jumps is decided once, from the mode at block start.
    jumpBlock_ = MorphMode() == kMorphJump;
    jumpUsed_ = false;
    // The count is clamped to 0 .. AllocatedSamples, so Process never writes past the buffer; with
    // no buffer it gets 0.
    Process(input, inputs, std::clamp(count, 0, AllocatedSamples()));
    if (jumpUsed_) {
        int expected = kMorphJump;
        // The mode returns to glide only if it is still Jump. A mode the GUI stored meanwhile,
        // such as Hold, is kept because the exchange fails.
        morphMode_.compare_exchange_strong(expected, kMorphGlide, std::memory_order_relaxed);
    }
    // Cleared so a MorphGliding call outside a block sees no jump block.
    jumpBlock_ = false;
    jumpUsed_ = false;
}

std::unique_ptr<std::int32_t[]> TzmDXTrans::AllocateSamples(TDXSampleCount count)
{
    // The nothrow form yields null instead of throwing; the contents are uninitialised until the
    // caller fills them.
    return std::unique_ptr<std::int32_t[]>(new (std::nothrow) std::int32_t[count]);
}

void TzmDXTrans::ReportOutOfMemory()
{
    // Uses the engine language index; SetBufferSize's own report uses a fixed caption and index 0.
    CurrentDialogs().ShowError(
        OutOfMemoryText(), LangText("CDX_ErrorCaption"), EngineLanguageIndex());
}

void TzmDXTrans::SetBufferSize(TDXSampleCount count)
{
    count = ClampBlockSamples(count);
    const int old = AllocatedSamples();
    // Same size with a buffer present: nothing is reallocated and no notifications go out.
    if (buffer_ && count == old)
        return;
    std::unique_ptr<std::int32_t[]> block = AllocateSamples(count);
    // Allocation failed: the user is told, and the minimum size is tried and zero-filled. If that
    // fails as well, buffer_ ends up null and AllocatedSamples is 0.
    if (!block) {
        CurrentDialogs().ShowError(OutOfMemoryText(), "Nimbulo-Dovo", 0);
        count = kMinSampleCount;
        block = AllocateSamples(count);
        if (block)
            std::fill_n(block.get(), count, 0);
    } else if (count <= old) {
        // Shrinking keeps the first count samples.
        std::copy_n(buffer_.get(), count, block.get());
    } else {
        // Grown: the old samples move to the end, where delay lines expect the newest ones; the
        // front keeps what it held and a gap between the two is zeroed.
        const int front = std::min(old, count - old);
        std::copy_n(buffer_.get(), front, block.get());
        std::fill(block.get() + front, block.get() + (count - old), 0);
        std::copy_n(buffer_.get(), old, block.get() + (count - old));
    }
    buffer_ = std::move(block);
    // Stored after the swap, so readers see the new size together with the new buffer.
    size_.store(count, std::memory_order_relaxed);
    UpdateMorphCoefficients(); // the per-block coefficient depends on the size
    BufferResized();
    // Read and reset by TakeBufferChanged.
    bufferChanged_.store(true, std::memory_order_relaxed);
}

void TzmDXTrans::SampleRateChanged()
{
    // Kind 1, which PushSetting turns into CopySampleRateTo on the target.
    PropagateSetting(1);
    UpdateMorphCoefficients();
}

// The base node produces silence; count is unused because SilenceOnce clears the whole current
// block.
void TzmDXTrans::Process(const std::int32_t*, TDXBlocks, int count) { SilenceOnce(count); }

// The base node has no neighbours to pass settings to.
void TzmDXTrans::PropagateSetting(int) { }

void TzmDXTrans::CopySampleRateTo(TzmDXTrans& target)
{
    target.SetzmDXSampleRate(zmDXSampleRate());
}

void TzmDXTrans::ApplyChanges(TDXPending) { }

void TzmDXTrans::ClearBuffer(int count)
{
    // The clamp covers negative counts and a missing buffer, where AllocatedSamples is 0.
    std::fill_n(buffer_.get(), std::clamp(count, 0, AllocatedSamples()), 0);
}

void TzmDXTrans::SilenceOnce(int)
{
    // The buffer is cleared only on the first silent pull; a node that produced output clears
    // silent_ again, as TzmDXTransChannel::GetOutput does.
    if (silent_)
        return;
    ClearBuffer(zmDXSampleCountDSP());
    silent_ = true;
}

void TzmDXTrans::PushSetting(TzmDXTrans& target, int kind)
{
    switch (kind) {
    case 0:
        target.SetRunning(Running());
        break;
    case 1:
        CopySampleRateTo(target);
        break;
    case 2:
        target.SetzmDXSampleCountDSP(zmDXSampleCountDSP());
        break;
    case 3:
        target.ForceBufferSize(zmDXSampleCountDSP());
        break;
    case 4:
        // Size goes first and running last, because SetzmDXSampleCountDSP is ignored on a running
        // target.
        target.SetzmDXSampleCountDSP(zmDXSampleCountDSP());
        CopySampleRateTo(target);
        target.SetRunning(Running());
        break;
    default:
        break;
    }
}

void TzmDXTrans::RequestChanges(int flag)
{
    // Flags beyond 7 would not fit the 8-bit mask.
    if (flag < 0 || flag > 7)
        return;
    const TDXPending bit = ChangeBit(flag);
    // fetch_or returns the earlier bits. A bit already set means an apply is still to come, so the
    // request is not queued again.
    if (pending_.fetch_or(bit, std::memory_order_relaxed) & bit)
        return;
    // While stopped, every pending bit, not just this one, is applied here at once; while running,
    // the audio thread applies them.
    if (!Running())
        ApplyPendingChanges();
}

void TzmDXTrans::ApplyPendingChanges()
{
    // Taken before applying: a flag set meanwhile waits for the next call instead of being lost.
    const TDXPending pending = pending_.exchange(0, std::memory_order_relaxed);
    if (pending)
        ApplyChanges(pending);
}

double TzmDXTrans::SamplesToSeconds(double samples) const { return samples / zmDXSampleRate(); }

std::int32_t TzmDXTrans::SecondsToSamples(double seconds) const
{
    // Example: 0.1 s at 44100 Hz is 4410 samples.
    return RoundToInt(zmDXSampleRate() * seconds);
}

std::int32_t TzmDXTrans::SecondsToSamplesMin16(double seconds) const
{
    // Floor of 16 samples: 0.0001 s at 44100 Hz gives 4.41, which becomes 16.
    return RoundToInt(std::max(16.0, zmDXSampleRate() * seconds));
}

void TzmDXTrans::UpdateMorphCoefficients()
{
    const double t = zmDXMorphTime();
    // The negated test also catches NaN. A coefficient of -1 means no glide, and GlideStep then
    // snaps to the target.
    if (!(t > 0.0)) {
        coefSample_.store(-1.0, std::memory_order_relaxed);
        coef64_.store(-1.0, std::memory_order_relaxed);
        coefBlock_.store(-1.0, std::memory_order_relaxed);
        return;
    }
    // Example: 0.1 s at 44100 Hz is 4410 samples. The per-sample coefficient is about 0.00068, the
    // per-64 one uses 68.9 steps and gives about 0.0426, and with 256-sample blocks 17.2 steps
    // give about 0.160.
    const double samples = t * zmDXSampleRate();
    coefSample_.store(GlideCoefficient(samples), std::memory_order_relaxed);
    coef64_.store(GlideCoefficient(samples / 64.0), std::memory_order_relaxed);
    coefBlock_.store(GlideCoefficient(samples / zmDXSampleCountDSP()), std::memory_order_relaxed);
}

bool TzmDXTrans::MorphGliding(double& current, double tolerance, double target)
{
    // A jump comes either from the block start or from a mode set during the block.
    const bool jump = jumpBlock_ || MorphMode() == kMorphJump;
    // Glides only without a jump, with a glide time, and with a gap above tolerance. For example,
    // tolerance 0.001, current 0.5 and target 0.5005 snaps.
    if (!jump && MorphCoefSample() > 0.0 && std::abs(target - current) > tolerance) {
        gliding_.store(true, std::memory_order_relaxed);
        return true;
    }
    current = target;
    gliding_.store(false, std::memory_order_relaxed);
    // Only a jump from the block start is recorded, so ProcessBlock ends it. A Jump set mid-block
    // stays for the next block.
    if (jumpBlock_)
        jumpUsed_ = true;
    return false;
}

bool TzmDXTrans::MorphTick()
{
    // One counter serves the whole node: it returns true on the 64th, 128th and later calls.
    if (++morphCounter_ < 64)
        return false;
    morphCounter_ = 0;
    return true;
}

namespace {

    void GlideStep(int mode, double coefficient, double& current, double target)
    {
        // Hold freezes the current value where it is.
        if (mode == kMorphHold)
            return;
        if (coefficient <= 0.0)
            current = target; // no glide time: nothing glides
        else
            current += (target - current) * coefficient;
    }

} // namespace

void TzmDXTrans::GlidePerSample(double& current, double target) const
{
    GlideStep(MorphMode(), MorphCoefSample(), current, target);
}

void TzmDXTrans::GlidePer64(double& current, double target) const
{
    GlideStep(MorphMode(), MorphCoef64(), current, target);
}

void TzmDXTrans::GlidePerBlock(double& current, double target) const
{
    GlideStep(MorphMode(), MorphCoefBlock(), current, target);
}

bool TzmDXTrans::GlideEvery64(double& current, double target)
{
    if (!MorphTick())
        return false;
    // coef64 was computed for samples divided by 64, so one step every 64 samples covers about the
    // same ground as 64 per-sample steps.
    GlidePer64(current, target);
    return true;
}

void TzmDXTrans::MessageReceive(Component* sender, TDXMsg& msg)
{
    // The base handles the message first.
    TzmDXComponent::MessageReceive(sender, msg);
    if (msg.Name == "M_Timer1")
        Timer1();
    if (msg.Name == messageMorphTime_)
        SetzmDXMorphTime(msg.DblValue);
    if (msg.Name == messageMorphCommand_) {
        // Command 1 stops; any other value is stored as the mode as it is (2 hold, 3 glide, 4
        // jump).
        if (msg.IntValue == kMorphCommandStop)
            MorphStop();
        else
            SetMorphMode(msg.IntValue);
    }
}

void TzmDXTrans::AfterChange()
{
    TzmDXComponent::AfterChange();
    // Every change lights the tangle mark, which asks the view for one repaint.
    tangleLink_.SetChanged(true);
}

void TzmDXTrans::SetName(const std::string& name)
{
    // Captured before the base renames, so a caption equal to the old name can follow the new one.
    const std::string oldName = Name();
    TzmDXComponent::SetName(name);
    tangleLink_.NodeRenamed(oldName, Name());
}

void TzmDXTrans::Notification(Component* component, Operation operation)
{
    TzmDXComponent::Notification(component, operation);
    // Only removals matter: the link drops the view if the removed component was it.
    if (operation == Operation::Remove)
        tangleLink_.ComponentDestroyed(component);
}

} // namespace nd
