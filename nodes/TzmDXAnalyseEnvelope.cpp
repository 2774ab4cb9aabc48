/*
 * Implements the envelope analyser's published properties, setters, block processing and
 * persistence. The attack, hold and decay constants and the offset level are kept in atomics that
 * the GUI-thread setters write and Process reads. Setters ignore unchanged values, wrap each real
 * change in BeforeChange/AfterChange and announce the new value through the messenger link.
 * Incoming messages are routed back through the same setters. Saved streams hold the base data
 * followed by the four values, and loading them passes each value through its setter again.
 */
#include "nodes/TzmDXAnalyseEnvelope.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/LevelFunctions.h"
#include "engine/StreamPrimitives.h"
#include "nodes/AnalysisProperties.h"

#include <cmath>

namespace nd {
namespace {

    // The offset in dB is always relative to the 16-bit full scale.
    constexpr TDXSample32 kOffsetReference = 32767;

} // namespace

const ClassInfo& TzmDXAnalyseEnvelope::StaticClassInfo()
{
    using N = TzmDXAnalyseEnvelope;
    // The property table is built once, on the first call, and shared by every later call.
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXAnalyseEnvelope", &TzmDXTransInput::StaticClassInfo());
        b.Integer("zmDXAttackSampleCount", &N::zmDXAttackSampleCount, &N::SetzmDXAttackSampleCount)
            .Double("zmDXAttackTime", &N::zmDXAttackTime, &N::SetzmDXAttackTime)
            .Integer("zmDXHoldSampleCount", &N::zmDXHoldSampleCount, &N::SetzmDXHoldSampleCount)
            .Double("zmDXHoldTime", &N::zmDXHoldTime, &N::SetzmDXHoldTime)
            .Integer("zmDXDecaySampleCount", &N::zmDXDecaySampleCount, &N::SetzmDXDecaySampleCount)
            .Double("zmDXDecayTime", &N::zmDXDecayTime, &N::SetzmDXDecayTime)
            .Boolean("zmDXInvert", &N::zmDXInvert, &N::SetzmDXInvert)
            .Integer("zmDXOffsetLevel", &N::zmDXOffsetLevel, &N::SetzmDXOffsetLevel)
            .Double("zmDXOffsetLeveldB", &N::zmDXOffsetLeveldB, &N::SetzmDXOffsetLeveldB)
            .String(
                "zmDXMessageAttackTime", &N::zmDXMessageAttackTime, &N::SetzmDXMessageAttackTime)
            .String("zmDXMessageHoldTime", &N::zmDXMessageHoldTime, &N::SetzmDXMessageHoldTime)
            .String("zmDXMessageDecayTime", &N::zmDXMessageDecayTime, &N::SetzmDXMessageDecayTime)
            .String("zmDXMessageOffsetLeveldB", &N::zmDXMessageOffsetLeveldB,
                &N::SetzmDXMessageOffsetLeveldB);
        // The analysis properties are added after the node's own, so they follow them in the
        // table.
        PublishAnalysisProperties(b);
        return b.Build();
    }();
    return info;
}

// The output scale starts at the node's 0 dB level rather than at kOffsetReference.
TzmDXAnalyseEnvelope::TzmDXAnalyseEnvelope(Component* owner)
    : TzmDXTransInput(owner)
    , offset_(zmDXdb0Level())
{
}

void TzmDXAnalyseEnvelope::SetCount(Constant c, TDXSampleCount count)
{
    // A count below 16 would make the attack or decay step absurd (0 divides by zero).
    count = ClampSampleCount(count);
    // The count is compared after clamping, so a 5 asked for while 16 is stored changes nothing
    // and sends nothing.
    if (count == Count(c))
        return;
    BeforeChange();
    counts_[c].store(count, std::memory_order_relaxed);
    // The announcement carries seconds, not samples, under the constant's own time message name.
    zmDXMessagerLink().SendDouble(messages_[c], SamplesToSeconds(count));
    AfterChange();
}

void TzmDXAnalyseEnvelope::SetTime(Constant c, TDXTime seconds)
{
    // NaN and infinite times are dropped before any conversion to samples.
    if (std::isfinite(seconds))
        SetCount(c, SecondsToSamplesMin16(seconds));
}

void TzmDXAnalyseEnvelope::SetzmDXOffsetLevel(TDXSample32 level)
{
    if (level == zmDXOffsetLevel())
        return;
    BeforeChange();
    offset_.store(level, std::memory_order_relaxed);
    zmDXMessagerLink().SendDB(messageOffset_, zmDXOffsetLeveldB());
    AfterChange();
}

TDXdb TzmDXAnalyseEnvelope::zmDXOffsetLeveldB() const
{
    // Converted against the fixed 16-bit reference, so the dB value does not move when
    // zmDXdb0Level changes.
    return LevelToDb(zmDXOffsetLevel(), kOffsetReference);
}

void TzmDXAnalyseEnvelope::SetzmDXOffsetLeveldB(TDXdb dB)
{
    // NaN is ignored; any other value is turned into a level and handled as SetzmDXOffsetLevel
    // handles it.
    if (!std::isnan(dB))
        SetzmDXOffsetLevel(DbToLevel(kOffsetReference, dB));
}

void TzmDXAnalyseEnvelope::Process(const std::int32_t*, TDXBlocks inputs, int count)
{
    // Every setting is read once per block, so the whole block uses one set of values. The loads
    // are relaxed, so values from setter calls made at the same moment may come from different
    // moments.
    const EnvelopeSettings settings { Count(kAttack), Count(kHold), Count(kDecay), zmDXInvert(),
        zmDXOffsetLevel(), zmDXdb0Level() };
    // The first pointer is not used: the follower reads every input block and writes count samples
    // into the node's own buffer.
    follower_.Process(inputs, { Buffer(), static_cast<std::size_t>(count) }, settings);
}

void TzmDXAnalyseEnvelope::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // Each name on its own: with equal names one message sets every time it names.
    if (msg.Name == messages_[kAttack])
        SetzmDXAttackTime(msg.DblValue);
    if (msg.Name == messages_[kHold])
        SetzmDXHoldTime(msg.DblValue);
    if (msg.Name == messages_[kDecay])
        SetzmDXDecayTime(msg.DblValue);
    // The offset message carries its value in dBValue, unlike the time messages, which use
    // DblValue.
    if (msg.Name == messageOffset_)
        SetzmDXOffsetLeveldB(msg.dBValue);
}

void TzmDXAnalyseEnvelope::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    // The write order (attack, hold, decay, offset) is the format, and LoadFromStream reads in the
    // same order.
    WriteInt(s, Count(kAttack));
    WriteInt(s, Count(kHold));
    WriteInt(s, Count(kDecay));
    WriteInt(s, zmDXOffsetLevel());
}

void TzmDXAnalyseEnvelope::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Loading goes through the setters, so stored counts below 16 come back as 16 and every change
    // is announced.
    SetzmDXAttackSampleCount(ReadInt(s));
    SetzmDXHoldSampleCount(ReadInt(s));
    SetzmDXDecaySampleCount(ReadInt(s));
    SetzmDXOffsetLevel(ReadInt(s));
}

void TzmDXAnalyseEnvelope::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // The 16 stands for the four values SaveToStream writes after the base data. Changing what is
    // written means changing this number too.
    size += 16;
}

} // namespace nd
