/*
 * The granular cloud node's logic: nine offset-plus-modulation sets and one cloud modulator become
 * the values of each generator's grain record, while the node holds offsets in range, sizes the
 * recording ring and reads and writes sheets. The kRows table drives the range clamp, the
 * random-line slot, the mapping and the depth bound of each set; kGroups drives the group
 * randomize and reset actions. On the GUI side each set's change event ends in ParametersChanged,
 * which checking_ keeps from re-entering. On the audio side NewGrainParameters and BlockParameters
 * read every value through Value, which brings in X, Y and the random lines. Loading runs the
 * base, then X and Y, the sets (current or legacy layout), the cloud set and the depth bounds, and
 * applies X and Y last.
 */
#include "granular/TzmDXTransCloud.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/Numbers.h"
#include "engine/ProgramRandom.h"
#include "engine/StreamPrimitives.h"
#include "granular/CloudParamProperties.h"
#include "nodes/MorphProperties.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nd {
namespace {

    // What each grain parameter is: its offset range, the offsets of the constructor and of the
    // group reset, the random-line slot and mapping of its modulation, and the bound its depths
    // keep when read from a sheet (ten times the range, so every product stays finite).
    struct ParamRow {
        // Offset range checked by ClampOffsetQuietly, e.g. a delay offset of 75 is held to 60.
        double lowest, highest;
        double constructorOffset;
        // Odd slots only, 1 to 17, well inside RandomLineTable::kSlots.
        int slot;
        ModMapping mapping;
        // Ten times highest minus lowest: delay 60 gives 600, speed 8 gives 80, pan 100 gives
        // 1000.
        double depthBound;
    };
    constexpr ParamRow kRows[TzmDXTransCloud::kParamCount] = {
        { 0.0, 60.0, 0.0, 5, ModMapping::Unipolar, 600.0 }, // Delay, s
        { 0.001, 10.0, 0.1, 3, ModMapping::Unipolar, 100.0 }, // Length, s
        { 0.001, 10.0, 0.05, 1, ModMapping::Unipolar, 100.0 }, // OverLap, s
        { -4.0, 4.0, 1.0, 7, ModMapping::Bipolar, 80.0 }, // Speed, factor
        { -4.0, 4.0, 0.0, 9, ModMapping::Bipolar, 80.0 }, // Sweep, factor
        { -60.0, 0.0, 0.0, 11, ModMapping::Bipolar, 600.0 }, // VolumedB, dB
        { 0.0, 100.0, 50.0, 13, ModMapping::Bipolar, 1000.0 }, // Pan
        { 1.0, 12000.0, 1000.0, 15, ModMapping::Unipolar, 120000.0 }, // IIRFreq, Hz
        { 1.0, 12000.0, 1.0, 17, ModMapping::Unipolar, 120000.0 }, // IIRQ
    };
    // The cloud modulator's depth is a percentage of every set's cloud depth.
    constexpr double kCloudDepthBound = 1000.0;
    // At most about ten grains of one generator overlap.
    constexpr double kMaxOverlapping = 10.0;

    // The group actions: which sets and with which scales (offset, depth).
    struct GroupSet {
        int index;
        // resetOffset equals the constructor offset of the same parameter in kRows, so a reset
        // returns a set to the node's starting offset.
        double offsetScale, depthScale, resetOffset;
    };
    struct Group {
        GroupSet sets[3];
        int count;
    };
    constexpr Group kGroups[TzmDXTransCloud::kGroupCount] = {
        { { { TzmDXTransCloud::kDelay, 0.2, 1.0, 0.0 }, { TzmDXTransCloud::kLength, 0.4, 2.0, 0.1 },
              { TzmDXTransCloud::kOverLap, 0.2, 1.0, 0.05 } },
            3 },
        { { { TzmDXTransCloud::kSpeed, 1.0, 50.0, 1.0 },
              { TzmDXTransCloud::kSweep, 0.0, 2.0, 0.0 } },
            2 },
        { { { TzmDXTransCloud::kIIRFreq, 1000.0, 20.0, 1000.0 },
              { TzmDXTransCloud::kIIRQ, 10.0, 30.0, 1.0 } },
            2 },
        { { { TzmDXTransCloud::kVolumedB, 0.0, 10.0, 0.0 },
              { TzmDXTransCloud::kPan, 100.0, 100.0, 50.0 } },
            2 },
    };

    // The range the manual fields of ModSources expect.
    double HeldManual(double v) { return std::clamp(v, 0.0, 2.0); }

} // namespace

const ClassInfo& TzmDXTransCloud::StaticClassInfo()
{
    using N = TzmDXTransCloud;
    // Built once on first call; later calls return the same object.
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransCloud", &TzmDXTransGranulCustom::StaticClassInfo());
        // zmDXIsManualEnabled gets no setter: it is read-only, derived from the sets' modes.
        b.Integer("zmDXGenerators", &N::zmDXGenerators, &N::SetzmDXGenerators)
            .Double(
                "zmDXGeneratorBirthTime", &N::zmDXGeneratorBirthTime, &N::SetzmDXGeneratorBirthTime)
            .String("zmDXMessageGeneratorBirthTime", &N::zmDXMessageGeneratorBirthTime,
                &N::SetzmDXMessageGeneratorBirthTime)
            .Double("zmDXAutoSyncTime", &N::zmDXAutoSyncTime, &N::SetzmDXAutoSyncTime)
            .Double("zmDXCloudManual1", &N::zmDXCloudManual1, &N::SetzmDXCloudManual1)
            .Double("zmDXCloudManual2", &N::zmDXCloudManual2, &N::SetzmDXCloudManual2)
            .String("zmDXMessageCloudManual1", &N::zmDXMessageCloudManual1,
                &N::SetzmDXMessageCloudManual1)
            .String("zmDXMessageCloudManual2", &N::zmDXMessageCloudManual2,
                &N::SetzmDXMessageCloudManual2)
            .Boolean("zmDXIsManualEnabled", &N::zmDXIsManualEnabled, nullptr);
        AddCloudParam2Properties(
            b, "zmDXPDelay", [](auto& n) -> auto& { return n.zmDXPDelay(); });
        AddCloudParam2Properties(
            b, "zmDXPLength", [](auto& n) -> auto& { return n.zmDXPLength(); });
        AddCloudParam2Properties(
            b, "zmDXPOverLap", [](auto& n) -> auto& { return n.zmDXPOverLap(); });
        AddCloudParam2Properties(
            b, "zmDXPSpeed", [](auto& n) -> auto& { return n.zmDXPSpeed(); });
        AddCloudParam2Properties(
            b, "zmDXPSweep", [](auto& n) -> auto& { return n.zmDXPSweep(); });
        AddCloudParam2Properties(
            b, "zmDXPVolumedB", [](auto& n) -> auto& { return n.zmDXPVolumedB(); });
        AddCloudParam2Properties(
            b, "zmDXPPan", [](auto& n) -> auto& { return n.zmDXPPan(); });
        AddCloudParam2Properties(
            b, "zmDXPIIRFreq", [](auto& n) -> auto& { return n.zmDXPIIRFreq(); });
        AddCloudParam2Properties(
            b, "zmDXPIIRQ", [](auto& n) -> auto& { return n.zmDXPIIRQ(); });
        // The cloud set registers the single-modulation properties; the nine sets above register
        // the two-modulation ones.
        AddCloudParam1Properties(
            b, "zmDXPCloud", [](auto& n) -> auto& { return n.zmDXPCloud(); });
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransCloud::TzmDXTransCloud(Component* owner)
    : TzmDXTransGranulCustom(owner)
{
    for (auto& set : params_)
        set = std::make_unique<TzmDXTransCloudParam2>(*this);
    cloud_ = std::make_unique<TzmDXTransCloudParam1>(*this);
    // The cloud modulator starts on the manual mode that follows X.
    cloud_->SetMode(TDXGranulCloudMode::gcmManualUp1);
    for (int i = 0; i < kParamCount; ++i)
        Param(i).SetOffsetNow(kRows[i].constructorOffset);
    // Bound after the defaults are in place: building the node is no change of a sheet.
    auto bind = [this](TzmDXTransCloudParam1& set) {
        set.OnChangeBevore = [this](TzmDXTransCloudParam1&) { BeforeChange(); };
        set.OnChangeAfter = [this](TzmDXTransCloudParam1&) {
            ParametersChanged();
            AfterChange();
        };
    };
    for (auto& set : params_)
        bind(*set);
    bind(*cloud_);
    // One range check and ring sizing with the defaults; checking_ is false and cloud_ exists
    // here, so it runs in full.
    ParametersChanged();
}

TzmDXTransCloud::~TzmDXTransCloud() = default;

void TzmDXTransCloud::SetzmDXCloudManual1(double x)
{
    // NaN is ignored and keeps the previous value.
    if (std::isnan(x))
        return;
    x = HeldManual(x);
    // An unchanged value sends nothing, so a message carrying the current value, received back
    // through MessageReceive, stops here.
    if (x == zmDXCloudManual1())
        return;
    manual1_.store(x, std::memory_order_relaxed);
    zmDXMessagerLink().SendDouble(messageManual1_, x);
}

void TzmDXTransCloud::SetzmDXCloudManual2(double y)
{
    if (std::isnan(y))
        return;
    y = HeldManual(y);
    if (y == zmDXCloudManual2())
        return;
    manual2_.store(y, std::memory_order_relaxed);
    zmDXMessagerLink().SendDouble(messageManual2_, y);
}

bool TzmDXTransCloud::zmDXIsManualEnabled() const
{
    // Order only affects how soon the answer is found; the cloud set is asked first.
    if (cloud_->UsesManual())
        return true;
    return std::any_of(
        params_.begin(), params_.end(), [](const auto& set) { return set->UsesManual(); });
}

void TzmDXTransCloud::ClampOffsetQuietly(int index)
{
    TzmDXTransCloudParam2& set = Param(index);
    // Uses the current, not the glided, offset.
    const double held = std::clamp(set.OffSet(), kRows[index].lowest, kRows[index].highest);
    if (held == set.OffSet())
        return;
    // Part of the change being checked: no undo step, message or glide change of its own.
    set.StoreOffSet(held);
}

void TzmDXTransCloud::ParametersChanged()
{
    // The base calls in while it is built, before the sets exist; and raising the overlap below
    // calls back through the set's change event.
    if (!cloud_ || checking_)
        return;
    // Set before the clamp loop and cleared at the end, so callbacks from SetOffSet below return
    // at once.
    checking_ = true;
    for (int i = 0; i < kParamCount; ++i)
        ClampOffsetQuietly(i);

    // The largest magnitude each value can reach: offset and both modulations at full swing,
    // the cloud share scaled by the cloud modulator's percentage when that exceeds 100.
    const double cloudScale = std::max(1.0, cloud_->Depth() / 100.0);
    auto largest = [&](int i) {
        const TzmDXTransCloudParam2& set = Param(i);
        // The sum is rounded through single precision before it is used.
        return static_cast<double>(static_cast<float>(
            std::fabs(set.OffSet()) + set.Depth() + set.CloudDepth() * cloudScale));
    };
    const double maxLength = largest(kLength);
    // Argument order is sweep, speed, delay, length.
    UpdateRingSize(largest(kSweep), largest(kSpeed), largest(kDelay), maxLength);

    // Raised to a tenth of the largest length, but never past the overlap's own range: beyond
    // 100 s of length the tenth lies outside it, and clamping and raising would chase each other.
    TzmDXTransCloudParam2& overlap = Param(kOverLap);
    const double wanted = std::min(maxLength / kMaxOverlapping, kRows[kOverLap].highest);
    // Example: length offset 2, depth 1 and cloud depth 0 give 3; with an overlap of 0.05, 3 /
    // 0.05 = 60 > 10, and wanted is 0.3, so the overlap is raised to 0.3.
    if (maxLength / overlap.OffSet() > kMaxOverlapping && wanted > overlap.OffSet())
        overlap.SetOffSet(wanted);
    checking_ = false;
}

double TzmDXTransCloud::Value(int index, TDXGrainParams& rec, double time, float& modulation)
{
    // X and Y are read atomically once per call; the random generator and lines are the audio
    // thread's.
    ModSources sources { AudioRandom(), lines_, zmDXCloudManual1(), zmDXCloudManual2() };
    const TzmDXTransCloudParam2& set = Param(index);
    const double v = set.ModValue(
        kRows[index].slot, kRows[index].mapping, rec.GeneratorIndex, time, *cloud_, sources);
    const double offset = set.GlidedOffset();
    // The modulation is rounded to float first and the result built from it, so offset plus the
    // stored modulation reproduces the returned value exactly.
    modulation = static_cast<float>(v - offset);
    return offset + modulation;
}

void TzmDXTransCloud::NewGrainParameters(TDXGrainParams& rec, double time)
{
    // This order fixes which random values each parameter draws.
    const double rate = rec.SampleRate;
    // Seconds to samples: a length of 0.1 s at 44100 Hz becomes 4410.
    rec.Length = TruncToInt(rate * Value(kLength, rec, time, rec.ModLength));
    rec.Delay = TruncToInt(rate * Value(kDelay, rec, time, rec.ModDelay));
    rec.Speed = static_cast<float>(Value(kSpeed, rec, time, rec.ModSpeed));
    rec.Sweep = static_cast<float>(Value(kSweep, rec, time, rec.ModSweep));
    rec.Volume
        = static_cast<float>(std::exp(Value(kVolumedB, rec, time, rec.ModVolume) * 0.11512925465));
    // Pan and filter frequency are held to their ranges here, since modulation can push them past
    // the offset's range.
    rec.Pan = static_cast<float>(std::clamp(Value(kPan, rec, time, rec.ModPan), 0.0, 100.0));
    rec.FilterFreq
        = static_cast<float>(std::max(Value(kIIRFreq, rec, time, rec.ModFilterFreq), 1.0));
    rec.FilterQ = static_cast<float>(Value(kIIRQ, rec, time, rec.ModFilterQ));
}

void TzmDXTransCloud::BlockParameters(TDXGrainParams& rec, double time)
{
    const double rate = rec.SampleRate;
    // Only overlap and length are refreshed per block; a stateful mode on either draws here as
    // well as at a birth.
    rec.Overlap = TruncToInt(rate * Value(kOverLap, rec, time, rec.ModOverlap));
    rec.Length = TruncToInt(rate * Value(kLength, rec, time, rec.ModLength));
}

void TzmDXTransCloud::GlideParameters()
{
    // Base first, then the seven sets, the cloud set, and the two filter sets.
    TzmDXTransGranulCustom::GlideParameters();
    for (int i : { kDelay, kLength, kOverLap, kSpeed, kSweep, kVolumedB, kPan })
        Param(i).GlideStep();
    cloud_->GlideStep();
    Param(kIIRFreq).GlideStep();
    Param(kIIRQ).GlideStep();
}

void TzmDXTransCloud::MorphStop()
{
    TzmDXTransGranulCustom::MorphStop();
    for (int i : { kDelay, kLength, kOverLap, kSpeed, kSweep, kVolumedB, kPan })
        Param(i).MorphStop();
    cloud_->MorphStop();
    Param(kIIRFreq).MorphStop();
    Param(kIIRQ).MorphStop();
}

void TzmDXTransCloud::MessageReceive(Component* sender, TDXMsg& msg)
{
    // Every set sees every message before the X and Y names are compared.
    TzmDXTransGranulCustom::MessageReceive(sender, msg);
    for (auto& set : params_)
        set->MessageReceive(sender, msg);
    cloud_->MessageReceive(sender, msg);
    // Both names default to the same string, so until one is changed a single message sets X and Y
    // alike.
    if (msg.Name == messageManual1_)
        SetzmDXCloudManual1(msg.DblValue);
    if (msg.Name == messageManual2_)
        SetzmDXCloudManual2(msg.DblValue);
}

void TzmDXTransCloud::RandomizeGroup(int g)
{
    if (g < 0 || g >= kGroupCount)
        return;
    // Draws in the order of the loop, then the birth time or filter mode, so that order fixes
    // which values each gets.
    ProgramRandom& random = GuiRandom();
    const Group& group = kGroups[g];
    for (int i = 0; i < group.count; ++i) {
        const GroupSet& s = group.sets[i];
        Param(s.index).Randomize(random, s.offsetScale, s.depthScale);
        if (s.index == kSpeed)
            Param(kSpeed).SetOffSet(random.RandomFloat(4.0) - 2.0);
        if (s.index == kSweep)
            Param(kSweep).SetOffSet(random.RandomFloat(0.02) - 0.01);
    }
    if (g == 0)
        SetzmDXGeneratorBirthTime(random.RandomFloat(0.2));
    // RandomInt(5) picks among the first filter-mode values by cast.
    if (g == 2)
        SetzmDXIIRMode(static_cast<TDXIIRMode>(random.RandomInt(5)));
}

void TzmDXTransCloud::ResetGroup(int g)
{
    if (g < 0 || g >= kGroupCount)
        return;
    const Group& group = kGroups[g];
    for (int i = 0; i < group.count; ++i)
        Param(group.sets[i].index).ResetTo(group.sets[i].resetOffset);
    // Only the filter group also resets a setting outside its sets.
    if (g == 2)
        SetzmDXIIRMode(TDXIIRMode::iirBypass);
}

void TzmDXTransCloud::SaveToStream(Stream& s)
{
    TzmDXTransGranulCustom::SaveToStream(s);
    WriteDouble(s, zmDXCloudManual1());
    WriteDouble(s, zmDXCloudManual2());
    for (auto& set : params_)
        set->SaveToStream(s);
    cloud_->SaveToStream(s);
}

void TzmDXTransCloud::LoadFromStream(Stream& s, int version)
{
    TzmDXTransGranulCustom::LoadFromStream(s, version);
    // Read here to keep stream order, but applied only after the sets are loaded.
    const double x = ReadDouble(s);
    const double y = ReadDouble(s);
    if (version >= 7) {
        for (auto& set : params_)
            set->LoadFromStream(s, version);
    } else {
        LoadLegacySets(s, version);
    }
    cloud_->LoadFromStream(s, version);
    // Bounds only the upper side of each depth.
    BoundDepths();
    // Through the setters, so a stored value is held to 0..2, a NaN keeps the current one and a
    // change is announced.
    SetzmDXCloudManual1(x);
    SetzmDXCloudManual2(y);
}

void TzmDXTransCloud::LoadLegacySets(Stream& s, int version)
{
    for (int i = 0; i < kParamCount; ++i) {
        TzmDXTransCloudParam2& set = Param(i);
        double oldCloudDepth = 0.0, oldDepth = 0.0, oldOffset = 0.0;
        set.LoadLegacy(s, version, oldCloudDepth, oldDepth, oldOffset);
        const double a = oldOffset, b = oldDepth;
        double offset = a, depth = b;
        switch (i) {
        case kOverLap:
            // Relies on kLength coming before kOverLap in the loop, so its converted offset is
            // already set.
            offset = Param(kLength).OffSet() + a;
            break;
        case kSpeed:
            // Old offset 100 and depth 50 give offset 1 + 0.25 = 1.25 and depth 0.25.
            offset = a / 100.0 + b / 200.0;
            depth = b / 200.0;
            break;
        case kSweep:
            offset = 0.0;
            depth = 0.0;
            break;
        case kVolumedB:
        case kPan:
            // Old offset -30 and depth 20 give offset -20 and depth 10.
            offset = b / 2.0 + a;
            depth = b / 2.0;
            break;
        case kIIRFreq:
        case kIIRQ:
            depth = b / 2.0;
            break;
        default:
            break;
        }
        set.SetOffSet(offset);
        set.SetDepth(depth);
        // Uses the depth just set: old cloud depth -4 with depth 10 gives 4 * 10 / 2 = 20.
        set.SetCloudDepth(i == kSweep ? 0.0 : std::fabs(oldCloudDepth) * set.Depth() / 2.0);
    }
}

void TzmDXTransCloud::BoundDepths()
{
    for (int i = 0; i < kParamCount; ++i) {
        TzmDXTransCloudParam2& set = Param(i);
        if (set.Depth() > kRows[i].depthBound)
            set.SetDepth(kRows[i].depthBound);
        if (set.CloudDepth() > kRows[i].depthBound)
            set.SetCloudDepth(kRows[i].depthBound);
    }
    if (cloud_->Depth() > kCloudDepthBound)
        cloud_->SetDepth(kCloudDepthBound);
}

void TzmDXTransCloud::AddStreamSize(int& size)
{
    TzmDXTransGranulCustom::AddStreamSize(size);
    // The two doubles, X and Y, written by SaveToStream ahead of the sets.
    size += 16;
    for (auto& set : params_)
        set->AddStreamSize(size);
    cloud_->AddStreamSize(size);
}

} // namespace nd
