/*
 * Filter node that runs its single input through one biquad. The setters check and store
 * frequency, quality and mode in atomics and request kRedesignFlag. On the audio thread, GetOutput
 * applies pending changes first, so ApplyChanges redesigns filter_ before Process runs the block
 * through it. Incoming messages whose names match drive frequency and quality. The stream holds 17
 * bytes after the base's data.
 */
#include "nodes/TzmDXTransIIR.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"

#include <cmath>
#include <iterator>

namespace nd {

const ClassInfo& TzmDXTransIIR::StaticClassInfo()
{
    using N = TzmDXTransIIR;
    // Built once, on first call, as a function-local static; the properties are added on top of
    // the input base's.
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransIIR", &TzmDXTransInput::StaticClassInfo());
        b.Double("zmDXFrequency", &N::zmDXFrequency, &N::SetzmDXFrequency)
            .Double("zmDXQ", &N::zmDXQ, &N::SetzmDXQ)
            .Enumeration("zmDXIIRMode", &N::zmDXIIRMode, &N::SetzmDXIIRMode,
                { std::begin(kIIRModeNames), std::end(kIIRModeNames) })
            .String("zmDXMessageFrequency", &N::zmDXMessageFrequency, &N::SetzmDXMessageFrequency)
            .String("zmDXMessageQ", &N::zmDXMessageQ, &N::SetzmDXMessageQ);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransIIR::TzmDXTransIIR(Component* owner)
    : TzmDXTransInput(owner)
{
    SetMaxInputs(1);
    // Without this request the first block would run an undesigned filter; the defaults are 440
    // Hz, Q 1 and lowpass.
    RequestChanges(kRedesignFlag);
}

void TzmDXTransIIR::SetzmDXFrequency(TDXFrequency hz)
{
    // Comparisons with NaN are false, so without this check a NaN would pass the clamp below and
    // be stored.
    if (std::isnan(hz))
        return;
    if (hz < biquad::kMinFrequencyHz)
        hz = biquad::kMinFrequencyHz;
    // An unchanged value schedules no redesign and sends no message.
    if (!ChangeValue(frequency_, hz))
        return;
    RequestChanges(kRedesignFlag);
    // The clamped value is sent: a request for 0 Hz stores and sends 0.0001.
    zmDXMessagerLink().SendDouble(messageFrequency_, hz);
}

void TzmDXTransIIR::SetzmDXQ(double q)
{
    if (std::isnan(q))
        return;
    if (q < biquad::kMinQ)
        q = biquad::kMinQ;
    if (!ChangeValue(q_, q))
        return;
    RequestChanges(kRedesignFlag);
    zmDXMessagerLink().SendDouble(messageQ_, q);
}

void TzmDXTransIIR::SetzmDXIIRMode(TDXIIRMode mode)
{
    // Compared as unsigned, so any value past iirBypass falls back to bypass.
    if (static_cast<unsigned>(mode) > static_cast<unsigned>(TDXIIRMode::iirBypass))
        mode = TDXIIRMode::iirBypass;
    if (ChangeValue(mode_, mode))
        RequestChanges(kRedesignFlag);
}

void TzmDXTransIIR::SetzmDXMessageFrequency(const std::string& name)
{
    ChangeValue(messageFrequency_, ShortString(name));
}

void TzmDXTransIIR::SetzmDXMessageQ(const std::string& name)
{
    ChangeValue(messageQ_, ShortString(name));
}

const std::int32_t* TzmDXTransIIR::GetOutput(int count, bool toggle)
{
    // Applied at the start of the block, so a redesign requested by the GUI thread never lands in
    // the middle of Process.
    ApplyPendingChanges();
    return TzmDXTransInput::GetOutput(count, toggle);
}

void TzmDXTransIIR::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const auto n = static_cast<std::size_t>(count);
    RunBlock(filter_, { input, n }, { Buffer(), n });
}

void TzmDXTransIIR::ApplyChanges(TDXPending pending)
{
    TzmDXTransInput::ApplyChanges(pending);
    // The states stay: a new setting must not interrupt the signal.
    if (pending & ChangeBit(kRedesignFlag))
        Design(zmDXIIRMode(), filter_, zmDXSampleRate(), zmDXQ(), zmDXFrequency());
}

void TzmDXTransIIR::SampleRateChanged()
{
    // The coefficients depend on the sample rate, so a new rate needs a new design.
    TzmDXTransInput::SampleRateChanged();
    RequestChanges(kRedesignFlag);
}

void TzmDXTransIIR::Loaded()
{
    TzmDXTransInput::Loaded();
    RequestChanges(kRedesignFlag);
}

void TzmDXTransIIR::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // Both names default to the same string, so one such message sets frequency and quality to the
    // same value.
    if (msg.Name == messageFrequency_)
        SetzmDXFrequency(msg.DblValue);
    if (msg.Name == messageQ_)
        SetzmDXQ(msg.DblValue);
}

void TzmDXTransIIR::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    // 8 + 8 + 1 bytes, which must match AddStreamSize.
    WriteDouble(s, zmDXFrequency());
    WriteDouble(s, zmDXQ());
    const auto mode = static_cast<std::uint8_t>(zmDXIIRMode());
    s.Write(&mode, 1);
}

void TzmDXTransIIR::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Read whole before anything is applied: a short block changes nothing.
    const double frequency = ReadDouble(s);
    const double q = ReadDouble(s);
    std::uint8_t mode = 0;
    s.ReadExact(&mode, 1);
    // Frequency and quality are taken as stored; the design keeps any of them stable.
    frequency_.store(frequency, std::memory_order_relaxed);
    q_.store(q, std::memory_order_relaxed);
    // Goes through the setter, so an unknown stored byte becomes iirBypass.
    SetzmDXIIRMode(static_cast<TDXIIRMode>(mode));
    // A sheet load does not pass through Loaded, so the new values are designed here.
    RequestChanges(kRedesignFlag);
}

void TzmDXTransIIR::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // Two doubles and the mode byte.
    size += 17;
}

} // namespace nd
