/*
 * Applies a linear gain to its single input; the 0 dB level counts as unity. volume_ is the
 * target, and Process glides glided_ toward it. dB setters convert through DbToLevel and snap to 0
 * at the range's floor. A change not received from the group is sent as an offset from
 * groupReference_. Members of that group add their own reference to it, so they keep their
 * relative levels. A group reset makes every member take its current level as the new reference.
 */
#include "nodes/TzmDXTransVol.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/LevelFunctions.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/Numbers.h"
#include "engine/StreamPrimitives.h"
#include "nodes/GainKernel.h"
#include "nodes/MorphProperties.h"

#include <cmath>
#include <iterator>
#include <span>

namespace nd {
namespace {

    const char* const kDbRangeNames[] = { "dBr48dB", "dBr60dB", "dBr72dB", "dBr90dB" };

    // The glide ends once the gain is this close to its target.
    constexpr double kVolumeGlideTolerance = 10.0;

} // namespace

const ClassInfo& TzmDXTransVol::StaticClassInfo()
{
    using N = TzmDXTransVol;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransVol", &TzmDXTransInput::StaticClassInfo());
        b.Integer("zmDXVolume", &N::zmDXVolume, &N::SetzmDXVolume)
            .Double("zmDXVolumedB", &N::zmDXVolumedB, &N::SetzmDXVolumedB)
            .Enumeration("zmDXdbRange", &TzmDXTrans::zmDXdbRange, &TzmDXTrans::SetzmDXdbRange,
                { std::begin(kDbRangeNames), std::end(kDbRangeNames) })
            .Integer("zmDXGroup", &N::zmDXGroup, &N::SetzmDXGroup)
            .String("zmDXMessageVolumedB", &N::zmDXMessageVolumedB, &N::SetzmDXMessageVolumedB)
            .String("zmDXMessageGroupVolumedB", &N::zmDXMessageGroupVolumedB,
                &N::SetzmDXMessageGroupVolumedB)
            .String("zmDXMessageGroup", &N::zmDXMessageGroup, &N::SetzmDXMessageGroup)
            .String(
                "zmDXMessageGroupReset", &N::zmDXMessageGroupReset, &N::SetzmDXMessageGroupReset)
            .String("zmDXMessageChangeReset", &N::zmDXMessageChangeReset,
                &N::SetzmDXMessageChangeReset);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransVol::TzmDXTransVol(Component* owner)
    : TzmDXTransInput(owner)
{
    // One input; the level range starts at 60 dB.
    SetMaxInputs(1);
    SetzmDXdbRange(TDXdbRange::dBr60dB);
}

void TzmDXTransVol::SetzmDXVolume(TDXSample32 volume) { ChangeVolume(volume, true); }

// Negative or unchanged volumes send nothing. For example, with a reference of -12 dB and a new
// level of -6 dB, the group gets +6 dB. A member whose reference is -20 dB then moves to -14 dB.
void TzmDXTransVol::ChangeVolume(TDXSample32 volume, bool tellGroup)
{
    if (volume < 0 || !ChangeValue(volume_, volume))
        return;
    TzmDXMessagerLink& link = zmDXMessagerLink();
    link.SendDB(messageVolumedB_, zmDXVolumedB());
    if (tellGroup && group_ != 0) {
        TDXMsg msg = MakeMsg(messageGroupVolumedB_);
        msg.dBValue = zmDXVolumedB() - groupReference_;
        msg.IntValue = group_;
        link.SendMsg(msg);
    }
}

TDXdb TzmDXTransVol::zmDXVolumedB() const { return LevelToDb(zmDXVolume(), zmDXdb0Level()); }

void TzmDXTransVol::SetzmDXVolumedB(TDXdb dB) { ChangeVolumedB(dB, true); }

// NaN is ignored. The value is kept even when it snaps to silence, so Loaded can apply it again.
// For example, if the floor is -60 dB, -70 dB gives a volume of 0.
void TzmDXTransVol::ChangeVolumedB(TDXdb dB, bool tellGroup)
{
    if (std::isnan(dB))
        return;
    storedDb_ = dB;
    storedDbSet_ = true;
    const bool silent = dB <= DbRangeRow(zmDXdbRange()).floorDb;
    ChangeVolume(silent ? 0 : DbToLevel(zmDXdb0Level(), dB), tellGroup);
}

// Group 0 means no group. The reference is taken at the current level, so joining a group starts
// at offset 0. The reset message goes out before the group message.
void TzmDXTransVol::SetzmDXGroup(int group)
{
    if (!ChangeValue(group_, group))
        return;
    groupReference_ = zmDXVolumedB();
    zmDXMessagerLink().SendInt(messageGroupReset_, group);
    zmDXMessagerLink().SendInt(messageGroup_, group);
}

void TzmDXTransVol::SetzmDXMessageVolumedB(const std::string& name)
{
    ChangeValue(messageVolumedB_, ShortString(name));
}
void TzmDXTransVol::SetzmDXMessageGroupVolumedB(const std::string& name)
{
    ChangeValue(messageGroupVolumedB_, ShortString(name));
}
void TzmDXTransVol::SetzmDXMessageGroup(const std::string& name)
{
    ChangeValue(messageGroup_, ShortString(name));
}
void TzmDXTransVol::SetzmDXMessageGroupReset(const std::string& name)
{
    ChangeValue(messageGroupReset_, ShortString(name));
}
void TzmDXTransVol::SetzmDXMessageChangeReset(const std::string& name)
{
    ChangeValue(messageChangeReset_, ShortString(name));
}

// Silence is reported only once the glide has also reached 0, so a fade-out is still computed.
// Bypass needs both the glided and the target gain to be exactly unity.
int TzmDXTransVol::InputMode() const
{
    const double glided = GlidedVolume();
    const TDXSample32 volume = zmDXVolume();
    if (glided == 0.0 && volume == 0)
        return imSilence; // the input is not even computed
    const TDXSample32 unity = zmDXdb0Level();
    if (glided == unity && volume == unity)
        return imBypass;
    return imProcess;
}

// The shift is read once per block. While gliding, the gain is re-rounded only when GlideEvery64
// says so; otherwise the block is scaled at the target directly. The glided value is stored at the
// end so readers see where this block ended.
void TzmDXTransVol::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const int shift = shift_.load(std::memory_order_relaxed);
    const TDXSample32 target = zmDXVolume();
    double glided = GlidedVolume();
    std::int32_t* out = Buffer();
    if (MorphGliding(glided, kVolumeGlideTolerance, target)) {
        std::int32_t gain = RoundToInt(glided);
        for (int i = 0; i < count; ++i) {
            if (GlideEvery64(glided, target))
                gain = RoundToInt(glided);
            out[i] = ApplyGain(input[i], gain, shift);
        }
    } else {
        const auto n = static_cast<std::size_t>(count);
        ScaleBlock({ input, n }, { out, n }, target, shift);
    }
    glided_.store(glided, std::memory_order_relaxed);
}

void TzmDXTransVol::Db0LevelChanged()
{
    TzmDXTransInput::Db0LevelChanged();
    // The fixed-point shift depends on the level range.
    shift_.store(GainShift(zmDXdbRange()), std::memory_order_relaxed);
}

void TzmDXTransVol::MorphStop()
{
    TzmDXTransInput::MorphStop();
    // The target becomes the gain reached so far, so the glide stops where it is. Going through
    // the setter also tells the group.
    SetzmDXVolume(RoundToInt(GlidedVolume()));
}

void TzmDXTransVol::Loaded()
{
    TzmDXTransInput::Loaded();
    // Form data may have set the level before the range; the level is taken again on the range
    // now in force.
    if (storedDbSet_)
        ChangeVolumedB(storedDb_, false);
}

void TzmDXTransVol::ChangeReset()
{
    TzmDXTransInput::ChangeReset();
    zmDXMessagerLink().SendName(messageChangeReset_);
}

void TzmDXTransVol::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // A nonzero group whose number matches the message.
    const bool inMyGroup = group_ != 0 && msg.IntValue == group_;
    // This goes through the public setter, so the change is passed on to this node's group.
    if (msg.Name == messageVolumedB_)
        SetzmDXVolumedB(msg.dBValue);
    if (msg.Name == messageGroupVolumedB_ && inMyGroup)
        ChangeVolumedB(msg.dBValue + groupReference_, false); // not sent on: it came from there
    if (msg.Name == messageGroup_)
        SetzmDXGroup(msg.IntValue);
    // Each member takes its current level as the new reference and sends the reset on for its own
    // group.
    if (msg.Name == messageGroupReset_ && inMyGroup) {
        groupReference_ = zmDXVolumedB();
        zmDXMessagerLink().SendInt(messageGroupReset_, group_);
    }
}

void TzmDXTransVol::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    // Volume and group, 4 bytes each, as AddStreamSize counts.
    WriteInt(s, zmDXVolume());
    WriteInt(s, zmDXGroup());
}

void TzmDXTransVol::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    const std::int32_t volume = ReadInt(s);
    const std::int32_t group = ReadInt(s);
    // A sheet sets every member's level itself; passing one on to the group would move members
    // already read.
    ChangeVolume(volume, false);
    // The group is set after the volume, so its reference is the loaded level.
    SetzmDXGroup(group);
}

void TzmDXTransVol::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    size += 8;
}

} // namespace nd
