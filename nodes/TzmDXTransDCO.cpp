/*
 * Runs the wavetable oscillator node. Its setters store atomics or change the waveform, then raise
 * deferred flags that ApplyChanges turns into new kernel increments or a settled crossfade.
 * Frequency, MIDI key and file pitch combine into one transposed frequency, and UpdateIncrements
 * passes it to both table slots. After a resize or rebuild, the table callbacks bring the active
 * slot's oscillator in line. PublishGlide copies the kernel's glide state into atomics so that
 * MorphStop can turn it back into a frequency and a depth. The stream block holds type, frequency,
 * phase and depth after the base's data.
 */
#include "nodes/TzmDXTransDCO.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"
#include "nodes/NodeGlide.h"
#include "nodes/NodeProperties.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransDCO::StaticClassInfo()
{
    using N = TzmDXTransDCO;
    // Built once through a lambda so that the shared helpers can append table, morph and
    // messager-link properties to the same builder before Build.
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransDCO", &TzmDXTransTable::StaticClassInfo());
        b.Double("zmDXFrequency", &N::zmDXFrequency, &N::SetzmDXFrequency)
            .Enumeration("zmDXDCOType", &N::zmDXDCOType, &N::SetzmDXDCOType,
                std::vector<std::string>(kDcoModeNames.begin(), kDcoModeNames.end()))
            .Integer("zmDXPhase", &N::zmDXPhase, &N::SetzmDXPhase)
            .Double("zmDXControlDepth", &N::zmDXControlDepth, &N::SetzmDXControlDepth)
            .Integer("zmDXMidiKey", &N::zmDXMidiKey, &N::SetzmDXMidiKey)
            .Double("zmDXFileFreq0", &N::zmDXFileFreq0, &N::SetzmDXFileFreq0)
            .String("zmDXMessageFrequency", &N::zmDXMessageFrequency, &N::SetzmDXMessageFrequency)
            .String("zmDXMessageControlDepth", &N::zmDXMessageControlDepth,
                &N::SetzmDXMessageControlDepth)
            .String("zmDXMessageMidiKey", &N::zmDXMessageMidiKey, &N::SetzmDXMessageMidiKey);
        PublishTableProperties(b);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransDCO::TzmDXTransDCO(Component* owner)
    : TzmDXTransTable(owner)
{
    SetMaxInputs(1);
    // A table is requested at once, and the increments are computed at the next change cycle.
    RequestRebuild();
    RequestChanges(kIncrementFlag);
}

TzmDXTransDCO::~TzmDXTransDCO() = default;

TDXFrequency TzmDXTransDCO::ClampFrequency(TDXFrequency hz) const
{
    // Keeps the frequency between kMinFrequency and half the rate. At 48000 Hz a request of 30000
    // becomes 24000. If half the rate is below kMinFrequency, the lower bound wins.
    return std::max(kMinFrequency, std::min<double>(hz, zmDXSampleRate() / 2));
}

void TzmDXTransDCO::SetzmDXFrequency(TDXFrequency hz)
{
    if (std::isnan(hz))
        return;
    hz = ClampFrequency(hz);
    // Only a real change is sent on the messager link. The key is reset to 60 either way, which
    // recomputes the transposed frequency from the value just stored.
    if (ChangeValue(frequency_, hz))
        zmDXMessagerLink().SendDouble(messageFrequency_, hz);
    SetzmDXMidiKey(kUntransposedKey);
}

void TzmDXTransDCO::SetzmDXDCOType(TDXDCOMode type)
{
    if (!IsValidDcoMode(type))
        return;
    // A named table file forces a rebuild even for the same type, because choosing a generated
    // waveform drops the file. BeforeChange and AfterChange bracket the change.
    if (type != type_ || !zmDXFilename().empty()) {
        BeforeChange();
        type_ = type;
        ClearFilename();
        RequestRebuild();
        AfterChange();
    }
    SetzmDXMidiKey(kUntransposedKey);
}

void TzmDXTransDCO::SetzmDXPhase(TDXPhase phase)
{
    // The value is clamped before the comparison, so an out-of-range value that clamps to the
    // current phase changes nothing unless a file is set.
    phase = std::clamp(phase, kMinPhase, kMaxPhase);
    if (phase != phase_ || !zmDXFilename().empty()) {
        BeforeChange();
        phase_ = phase;
        ClearFilename();
        RequestRebuild();
        AfterChange();
    }
    SetzmDXMidiKey(kUntransposedKey);
}

void TzmDXTransDCO::SetzmDXControlDepth(double depth)
{
    // The negated comparison also rejects NaN, since NaN >= 0 is false; infinity is rejected
    // separately.
    if (!(depth >= 0.0) || std::isinf(depth))
        return;
    if (ChangeValue(controlDepth_, depth))
        zmDXMessagerLink().SendDouble(messageControlDepth_, depth);
    SetzmDXMidiKey(kUntransposedKey);
}

void TzmDXTransDCO::SetzmDXMidiKey(TDXMidiKey key)
{
    // Keys above 127 become 127. Transposed frequency is 2^((key-60)/12) times the base: at 440
    // Hz, key 72 gives 880 and key 48 gives 220. The increments follow at the next change cycle.
    key = std::min(key, kMaxMidiKey);
    midiKey_.store(key, std::memory_order_relaxed);
    transposed_.store(std::exp2((key - 60) / 12.0) * zmDXFrequency(), std::memory_order_relaxed);
    RequestChanges(kIncrementFlag);
}

void TzmDXTransDCO::SetzmDXFileFreq0(TDXFrequency hz)
{
    if (std::isnan(hz))
        return;
    // Stored without an undo step; resetting the key then recomputes the transposed frequency and
    // requests new increments.
    fileFreq0_.store(ClampFrequency(hz), std::memory_order_relaxed);
    SetzmDXMidiKey(kUntransposedKey);
}

void TzmDXTransDCO::SetzmDXMessageFrequency(const std::string& name)
{
    // Only the name matched in MessageReceive and used for sending changes; no oscillator state is
    // touched.
    ChangeValue(messageFrequency_, ShortString(name));
}

void TzmDXTransDCO::SetzmDXMessageControlDepth(const std::string& name)
{
    ChangeValue(messageControlDepth_, ShortString(name));
}

void TzmDXTransDCO::SetzmDXMessageMidiKey(const std::string& name)
{
    ChangeValue(messageMidiKey_, ShortString(name));
}

void TzmDXTransDCO::ResetDefaults()
{
    // Each setter resets the key to 60, so the transposed frequency ends at 440 Hz.
    SetzmDXFrequency(440.0);
    SetzmDXDCOType(TDXDCOMode::dcoSin);
    SetzmDXPhase(kNeutralPhase);
    SetzmDXControlDepth(0.0);
}

void TzmDXTransDCO::Untranspose()
{
    // Unlike SetzmDXMidiKey, this leaves midiKey_ as stored while the played frequency returns to
    // zmDXFrequency.
    transposed_.store(zmDXFrequency(), std::memory_order_relaxed);
    RequestChanges(kIncrementFlag);
}

void TzmDXTransDCO::UpdateIncrements() noexcept
{
    // Both slots get increments from the same transposed frequency and rate, with the file pitch
    // passed along.
    kernel_.SetFrequency(
        Slot(0), Slot(1), TransposedFrequency(), zmDXSampleRate(), zmDXFileFreq0());
}

void TzmDXTransDCO::BuildTable(TableSlot& slot)
{
    // Fills the slot's samples from the current type and phase at the 0 dB level; the result is
    // kept as the slot's Bipolar flag.
    slot.Bipolar = FillDcoWaveform(type_, phase_, slot.Samples(), zmDXdb0Level(), GuiRandom());
}

void TzmDXTransDCO::TableResized()
{
    TzmDXTransTable::TableResized();
    // The transposition lasts: a new table length is no change of pitch.
    UpdateIncrements();
    const int active = ActiveSlot();
    DcoOscillator& o = kernel_.osc[static_cast<std::size_t>(active)];
    // The glide jumps to its target, so a new table length does not produce a glide from an
    // increment scaled for the old length. The limit is reset to half the new length.
    o.glidedIncrement = o.targetIncrement;
    o.limit = Slot(active).length / 2;
    PublishGlide();
}

void TzmDXTransDCO::TableRebuilt()
{
    TzmDXTransTable::TableRebuilt();
    const int active = ActiveSlot();
    // The crossfade heads toward the active slot: 0 for slot 0, kCrossfadeUnity for slot 1.
    kernel_.crossfadeTarget = active * DcoKernel::kCrossfadeUnity;
    // The slot may have held a table of another length or rate: an oscillator whose scale
    // changed starts at its pitch rather than gliding there from a meaningless one.
    DcoOscillator& o = kernel_.osc[static_cast<std::size_t>(active)];
    // The factor is saved before UpdateIncrements so a change of scale can be detected. Only then
    // is the glide snapped; otherwise it continues from its current increment.
    const double factor = o.factor;
    UpdateIncrements();
    if (o.factor != factor)
        o.glidedIncrement = o.targetIncrement;
    kernel_.Restart(active, Slot(active));
    PublishGlide();
}

void TzmDXTransDCO::Loaded()
{
    TzmDXTransTable::Loaded();
    // After loading, the crossfade jumps to its target at the next change cycle instead of fading
    // between slots.
    RequestChanges(kCrossfadeSettleFlag);
}

void TzmDXTransDCO::BufferResized()
{
    TzmDXTransTable::BufferResized();
    Untranspose();
}

void TzmDXTransDCO::SampleRateChanged()
{
    TzmDXTransTable::SampleRateChanged();
    Untranspose();
}

int TzmDXTransDCO::InputMode() const
{
    // Without an input, or with a glided depth of zero, there is nothing to modulate, so the node
    // generates rather than processes.
    return InputCount() > 0 && kernel_.glidedDepth > 0.0 ? imProcess : imGenerate;
}

void TzmDXTransDCO::Process(const std::int32_t* input, TDXBlocks inputs, int count)
{
    const auto n = static_cast<std::size_t>(count);
    std::span<const std::int32_t> control;
    // The control span is filled only when a block list exists and input is non-null; otherwise
    // the kernel gets an empty span.
    if (!inputs.empty() && input)
        control = { input, n };
    NodeGlide glide(*this);
    kernel_.Process(
        Slot(0), Slot(1), ActiveSlot(), control, zmDXControlDepth(), { Buffer(), n }, glide);
    // Published after every block, so MorphStop sees where the glide ended.
    PublishGlide();
}

void TzmDXTransDCO::PublishGlide() noexcept
{
    // Both slots are copied because MorphStop reads whichever slot is active when it runs.
    for (int k = 0; k < 2; ++k)
        glidedIncrement_[k].store(
            kernel_.osc[static_cast<std::size_t>(k)].glidedIncrement, std::memory_order_relaxed);
    glidedDepth_.store(kernel_.glidedDepth, std::memory_order_relaxed);
}

void TzmDXTransDCO::ApplyChanges(TDXPending pending)
{
    TzmDXTransTable::ApplyChanges(pending);
    // The flags are tested independently, so one cycle can apply both.
    if (pending & ChangeBit(kIncrementFlag))
        UpdateIncrements();
    if (pending & ChangeBit(kCrossfadeSettleFlag))
        kernel_.glidedCrossfade = kernel_.crossfadeTarget;
}

void TzmDXTransDCO::MorphStop()
{
    TzmDXTransTable::MorphStop();
    if (MorphCoefSample() <= 0.0)
        return; // without a glide time every value is at its target already
    // Fixes the settings where the glide stopped, depth first, then a frequency derived from the
    // active slot's increment.
    SetzmDXControlDepth(glidedDepth_.load(std::memory_order_relaxed));
    const int active = ActiveSlot();
    const TableSlot& table = Slot(active);
    const double increment = glidedIncrement_[active].load(std::memory_order_relaxed);
    const double rate = zmDXSampleRate();
    // For a file table: increment 1, file pitch 440, file rate 44100 and node rate 48000 give
    // about 478.9 Hz. For a generated table of length 1024 at 48000 Hz, increment 9.386667 gives
    // 440 Hz.
    SetzmDXFrequency(table.FromFile ? increment * zmDXFileFreq0() / table.sampleRate * rate
                                    : rate * increment / table.length);
}

void TzmDXTransDCO::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransTable::MessageReceive(sender, msg);
    // Each name is checked on its own. With the default names, frequency and depth both listen to
    // M_ValueDouble, so one message sets both.
    if (msg.Name == messageFrequency_)
        SetzmDXFrequency(msg.DblValue);
    if (msg.Name == messageControlDepth_)
        SetzmDXControlDepth(msg.DblValue);
    if (msg.Name == messageMidiKey_)
        SetzmDXMidiKey(static_cast<TDXMidiKey>(std::clamp<std::int32_t>(msg.IntValue, 0, 127)));
}

void TzmDXTransDCO::SaveToStream(Stream& s)
{
    TzmDXTransTable::SaveToStream(s);
    // Layout after the base data: type 1 byte, frequency 8, phase 1, depth 8, totalling the 18
    // that AddStreamSize adds.
    const auto type = static_cast<std::uint8_t>(type_);
    s.Write(&type, 1);
    WriteDouble(s, zmDXFrequency());
    s.Write(&phase_, 1);
    WriteDouble(s, zmDXControlDepth());
}

void TzmDXTransDCO::LoadFromStream(Stream& s, int version)
{
    TzmDXTransTable::LoadFromStream(s, version);
    // Read whole before anything is applied: a short block changes nothing of the oscillator.
    std::uint8_t type = 0;
    s.ReadExact(&type, 1);
    const double frequency = ReadDouble(s);
    TDXPhase phase = kNeutralPhase;
    s.ReadExact(&phase, 1);
    // Version 1 blocks hold no depth, so the current depth is kept.
    const double depth = version > 1 ? ReadDouble(s) : zmDXControlDepth();

    // With a file named, the stored type is not applied, because SetzmDXDCOType would clear the
    // file name.
    const bool fromFile = !zmDXFilename().empty();
    if (!fromFile)
        SetzmDXDCOType(static_cast<TDXDCOMode>(type));
    SetzmDXFrequency(frequency);
    if (fromFile) // the table file the sheet names stays; the phase waits for the next waveform
        phase_ = std::clamp(phase, kMinPhase, kMaxPhase);
    else
        SetzmDXPhase(phase);
    if (version > 1)
        SetzmDXControlDepth(depth);
}

void TzmDXTransDCO::AddStreamSize(int& size)
{
    TzmDXTransTable::AddStreamSize(size);
    size += 18;
}

} // namespace nd
