/*
 * Holds one cloud modulation (shape, depth, speed, per-generator phase, curve) and the glided
 * copies that the audio thread moves toward those properties. Each property setter goes through
 * ChangeDouble or a matching pattern. That pattern fires the before/after events around the store
 * and then announces the value on the owner's messager link. GlideStep advances the glided copies
 * once per block, and MorphStop copies them back into the properties. The stream methods read a
 * whole block into StoredValues before anything is applied.
 */
#include "granular/TzmDXTransCloudParam1.h"

#include "engine/Numbers.h"
#include "engine/StreamPrimitives.h"

#include <algorithm>
#include <cmath>

namespace nd {

namespace {

    // SetSpeed holds speed to this range; for example, 50 Hz is stored as 20.
    constexpr double kMinSpeed = 0.01;
    constexpr double kMaxSpeed = 20.0;
    constexpr double kPhaseLimit = 0.5;

    // Per-property glide tolerances handed to the owner's MorphGliding; the curve's tolerance of 1
    // matches its integer steps.
    constexpr double kDepthTolerance = 0.1;
    constexpr double kSpeedTolerance = 0.1;
    constexpr double kGeneratorPhaseTolerance = 0.01;
    constexpr double kCurveTolerance = 1.0;

    // Sheets before version 4 store depth (and offset in the derived set) as int32, and sheets
    // before version 2 have no curve.
    constexpr int kFirstDoubleVersion = 4;
    constexpr int kFirstCurveVersion = 2;

} // namespace

TzmDXTransCloudParam1::TzmDXTransCloudParam1(TzmDXTrans& owner)
    : owner_(owner)
{
}

void TzmDXTransCloudParam1::SetMode(TDXGranulCloudMode mode)
{
    // An unchanged mode returns before the events, so listeners and the messager see only real
    // changes.
    if (mode == Mode())
        return;
    DoChangeBefore();
    mode_.store(mode, std::memory_order_relaxed);
    DoChangeAfter();
    owner_.zmDXMessagerLink().SendInt(messageMode_, static_cast<std::int32_t>(mode));
}

void TzmDXTransCloudParam1::SetDepth(double depth)
{
    // The upper bound is infinite, but ChangeDouble still rejects an infinite depth; a depth of -3
    // is stored as 0.
    ChangeDouble(depth_, depth, 0.0, kNoLimit, messageDepth_);
}

void TzmDXTransCloudParam1::SetSpeed(double hz)
{
    ChangeDouble(speed_, hz, kMinSpeed, kMaxSpeed, messageSpeed_);
}

void TzmDXTransCloudParam1::SetGeneratorPhase(double cycles)
{
    ChangeDouble(generatorPhase_, cycles, -kPhaseLimit, kPhaseLimit, messageGeneratorPhase_);
}

void TzmDXTransCloudParam1::SetLogMod(std::int32_t curve)
{
    // The curve is stored and fires the events but sends no message.
    if (curve == LogMod())
        return;
    DoChangeBefore();
    logMod_.store(curve, std::memory_order_relaxed);
    DoChangeAfter();
}

void TzmDXTransCloudParam1::SetMessageDepth(const std::string& name)
{
    ChangeName(messageDepth_, name);
}

void TzmDXTransCloudParam1::SetMessageSpeed(const std::string& name)
{
    ChangeName(messageSpeed_, name);
}

void TzmDXTransCloudParam1::SetMessageGeneratorPhase(const std::string& name)
{
    ChangeName(messageGeneratorPhase_, name);
}

void TzmDXTransCloudParam1::SetMessageMode(const std::string& name)
{
    ChangeName(messageMode_, name);
}

// Returns false for a non-finite, clamped-to-equal or unchanged value, and then fires no events
// and sends nothing.
bool TzmDXTransCloudParam1::ChangeDouble(std::atomic<double>& field, double value, double lowest,
    double highest, const TDXMsgString& message)
{
    if (!std::isfinite(value))
        return false;
    // Clamping comes before the comparison, so 25 Hz against a stored 20 Hz counts as unchanged.
    value = std::clamp(value, lowest, highest);
    if (value == field.load(std::memory_order_relaxed))
        return false;
    DoChangeBefore();
    field.store(value, std::memory_order_relaxed);
    DoChangeAfter();
    owner_.zmDXMessagerLink().SendDouble(message, value);
    return true;
}

void TzmDXTransCloudParam1::ChangeName(TDXMsgString& field, const std::string& name)
{
    // The name is converted before comparing, so two strings that give the same stored name make
    // no change.
    const ShortString value(name);
    if (field == value)
        return;
    DoChangeBefore();
    field = value;
    DoChangeAfter();
}

void TzmDXTransCloudParam1::DoChangeBefore()
{
    if (OnChangeBevore)
        OnChangeBevore(*this);
}

void TzmDXTransCloudParam1::DoChangeAfter()
{
    if (OnChangeAfter)
        OnChangeAfter(*this);
}

void TzmDXTransCloudParam1::GlideTo(std::atomic<double>& glided, double tolerance, double target)
{
    // The value is loaded once, moved by the owner, and stored back once, so readers on the other
    // thread see either the old step or the new one.
    double current = glided.load(std::memory_order_relaxed);
    if (owner_.MorphGliding(current, tolerance, target))
        owner_.GlidePerBlock(current, target);
    glided.store(current, std::memory_order_relaxed);
}

void TzmDXTransCloudParam1::GlideStep()
{
    GlideTo(glidedDepth_, kDepthTolerance, Depth());
    GlideTo(glidedSpeed_, kSpeedTolerance, Speed());
    GlideTo(glidedGeneratorPhase_, kGeneratorPhaseTolerance, GeneratorPhase());
    // The curve glides as a double toward the integer LogMod, and its bend is then recomputed from
    // the glided value.
    GlideTo(glidedCurve_, kCurveTolerance, LogMod());
    const CurveBend bend = CurveBend::FromLogMod(GlidedCurve());
    bendC_.store(bend.c, std::memory_order_relaxed);
    bendDenominator_.store(bend.denominator, std::memory_order_relaxed);
}

void TzmDXTransCloudParam1::MorphStop()
{
    SetDepth(GlidedDepth());
    SetSpeed(GlidedSpeed());
    SetGeneratorPhase(GlidedGeneratorPhase());
    // The glided curve is a double, so it is rounded back to the integer the property holds.
    SetLogMod(RoundToInt(GlidedCurve()));
}

void TzmDXTransCloudParam1::Reset()
{
    // Each value goes through its setter, so each one that changes fires the events and, except
    // the curve, is announced.
    SetDepth(0.0);
    SetSpeed(0.2);
    SetGeneratorPhase(0.0);
    SetLogMod(0);
    SetMode(TDXGranulCloudMode::gcmSin);
}

void TzmDXTransCloudParam1::MessageReceive(Component*, TDXMsg& msg)
{
    if (msg.Name == kNoMessage)
        return;
    if (msg.Name == messageDepth_)
        SetDepth(msg.DblValue);
    if (msg.Name == messageSpeed_)
        SetSpeed(msg.DblValue);
    if (msg.Name == messageGeneratorPhase_)
        SetGeneratorPhase(msg.DblValue);
    // A number that does not fit the stored byte is no mode at all.
    if (msg.Name == messageMode_ && msg.IntValue >= 0 && msg.IntValue <= 255)
        SetMode(static_cast<TDXGranulCloudMode>(msg.IntValue));
}

void TzmDXTransCloudParam1::SaveToStream(Stream& s)
{
    // The layout is mode byte, depth, generator phase, speed, curve: 1 + 3 × 8 + 4 = 29 bytes,
    // which is kStreamSize.
    const auto mode = static_cast<std::uint8_t>(Mode());
    s.Write(&mode, 1);
    WriteDouble(s, Depth());
    WriteDouble(s, GeneratorPhase());
    WriteDouble(s, Speed());
    WriteInt(s, LogMod());
}

double TzmDXTransCloudParam1::ReadVersionedValue(Stream& s, int version)
{
    // For example, version 3 reads an int32 and converts it through IntToValue, while version 4
    // reads a double.
    return version < kFirstDoubleVersion ? IntToValue(ReadInt(s)) : ReadDouble(s);
}

void TzmDXTransCloudParam1::ReadValues(Stream& s, int version, StoredValues& values)
{
    std::uint8_t mode = 0;
    s.ReadExact(&mode, 1);
    values.mode = static_cast<TDXGranulCloudMode>(mode);
    values.depth = ReadVersionedValue(s, version);
    // Phase and speed are doubles in every version; only depth depends on the version.
    values.generatorPhase = ReadDouble(s);
    values.speed = ReadDouble(s);
    // A block from before version 2 has no curve, so its bytes are not read and the curve becomes
    // 0.
    values.logMod = version < kFirstCurveVersion ? 0 : ReadInt(s);
}

void TzmDXTransCloudParam1::ApplyValues(const StoredValues& values)
{
    // Values are applied in property order, not stream order; each setter still clamps and skips
    // unchanged values.
    SetMode(values.mode);
    SetDepth(values.depth);
    SetGeneratorPhase(values.generatorPhase);
    SetSpeed(values.speed);
    SetLogMod(values.logMod);
}

void TzmDXTransCloudParam1::ApplyLegacyValues(const StoredValues& values)
{
    SetMode(values.mode);
    SetGeneratorPhase(values.generatorPhase);
    SetSpeed(values.speed);
    SetLogMod(values.logMod);
}

void TzmDXTransCloudParam1::LoadFromStream(Stream& s, int version)
{
    StoredValues values;
    ReadValues(s, version, values);
    ApplyValues(values);
}

void TzmDXTransCloudParam1::LoadLegacy(
    Stream& s, int version, double& oldCloudDepth, double& oldDepth, double& oldOffset)
{
    StoredValues values;
    ReadValues(s, version, values);
    ApplyLegacyValues(values);
    // The base ReadValues never fills cloud depth or offset, so for this class they stay at the
    // StoredValues default of 0.
    oldCloudDepth = values.cloudDepth;
    oldDepth = values.depth;
    oldOffset = values.offset;
}

// Adds 29 bytes, the size SaveToStream writes here.
void TzmDXTransCloudParam1::AddStreamSize(int& size) { size += kStreamSize; }

} // namespace nd
