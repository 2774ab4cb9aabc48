/*
 * Extends the cloud modulation with an offset and a share of a separate cloud modulator, which
 * gives one grain parameter. ModValue, on the audio thread, combines the glided offset, this set's
 * shape and the cloud's shape into a generator's value. The overrides of GlideStep, MorphStop,
 * MessageReceive and the stream methods first run the base part and then handle the three extra
 * properties. The extra fields follow the base block in the stream.
 */
#include "granular/TzmDXTransCloudParam2.h"

#include "engine/StreamPrimitives.h"

#include <cmath>

namespace nd {

namespace {

    // Used by SetCloudPhase; for example, 0.7 cycles is stored as 0.5.
    constexpr double kCloudPhaseLimit = 0.5;

    constexpr double kOffsetTolerance = 0.001;
    constexpr double kCloudDepthTolerance = 0.001;
    constexpr double kCloudPhaseTolerance = 0.01;

    // Sheets before version 7 carry no cloud phase, and it reads as 0.
    constexpr int kFirstCloudPhaseVersion = 7;

} // namespace

TzmDXTransCloudParam2::TzmDXTransCloudParam2(TzmDXTrans& owner)
    : TzmDXTransCloudParam1(owner)
{
}

void TzmDXTransCloudParam2::SetOffSet(double offset)
{
    // The offset is unbounded here, but non-finite values are still rejected.
    ChangeDouble(offset_, offset, -kNoLimit, kNoLimit, messageOffset_);
}

void TzmDXTransCloudParam2::SetCloudDepth(double depth)
{
    ChangeDouble(cloudDepth_, depth, 0.0, kNoLimit, messageCloudDepth_);
}

void TzmDXTransCloudParam2::SetCloudPhase(double cycles)
{
    ChangeDouble(cloudPhase_, cycles, -kCloudPhaseLimit, kCloudPhaseLimit, messageCloudPhase_);
}

void TzmDXTransCloudParam2::SetMessageOffset(const std::string& name)
{
    ChangeName(messageOffset_, name);
}

void TzmDXTransCloudParam2::SetMessageCloudDepth(const std::string& name)
{
    ChangeName(messageCloudDepth_, name);
}

void TzmDXTransCloudParam2::SetMessageCloudPhase(const std::string& name)
{
    ChangeName(messageCloudPhase_, name);
}

double TzmDXTransCloudParam2::ModValue(int slot, ModMapping mapping, int generator, double time,
    const TzmDXTransCloudParam1& cloud, ModSources& sources) const noexcept
{
    // A shape without state times a zero depth adds nothing; most sets sit at depth 0, and a
    // shape (a sine) costs more than the rest of the sum.
    double value = GlidedOffset();
    // The bend comes from this set and is used for both shapes, so the cloud shape is bent with
    // this set's curve.
    const CurveBend bend = GlidedBend();
    const double depth = GlidedDepth();
    // The mode is the property itself; modes do not glide.
    const TDXGranulCloudMode mode = Mode();
    if (depth != 0.0 || ModeHasState(mode)) {
        // The phase grows with the generator index; for example, generator 3 with a glided phase
        // of 0.25 gets 0.75 cycles.
        const double own = ModShape(mode, slot, mapping, bend, time,
            generator * GlidedGeneratorPhase(), GlidedSpeed(), sources);
        value += own * depth;
    }
    // For example, a cloud depth of 50 and a cloud's own depth of 40 give 50 × 40 / 100 = 20, so a
    // shape value of 0.5 adds 10.
    const double cloudShare = GlidedCloudDepth() * cloud.GlidedDepth() / 100.0;
    const TDXGranulCloudMode cloudMode = cloud.Mode();
    if (cloudShare != 0.0 || ModeHasState(cloudMode)) {
        // slot + 1 gives the cloud shape its own random line. Its phase is the cloud's
        // per-generator spread plus this set's cloud phase, and it runs at the cloud's speed.
        const double shared = ModShape(cloudMode, slot + 1, mapping, bend, time,
            generator * cloud.GlidedGeneratorPhase() + GlidedCloudPhase(), cloud.GlidedSpeed(),
            sources);
        value += shared * cloudShare;
    }
    return value;
}

void TzmDXTransCloudParam2::SetOffsetNow(double offset)
{
    // Storing both values means no glide starts from the old glided offset.
    if (!std::isfinite(offset))
        return;
    offset_.store(offset, std::memory_order_relaxed);
    glidedOffset_.store(offset, std::memory_order_relaxed);
}

void TzmDXTransCloudParam2::StoreOffSet(double offset)
{
    // This skips clamping, events and messages; the glided copy catches up in GlideStep.
    if (std::isfinite(offset))
        offset_.store(offset, std::memory_order_relaxed);
}

void TzmDXTransCloudParam2::ResetTo(double offset)
{
    // Reset goes first, so its mode and depth changes fire before the offset and cloud changes.
    Reset();
    SetOffSet(offset);
    SetCloudDepth(0.0);
    SetCloudPhase(0.0);
}

void TzmDXTransCloudParam2::Randomize(ProgramRandom& random, double offsetScale, double depthScale)
{
    SetOffSet(random.RandomFloat(offsetScale));
    SetDepth(random.RandomFloat(depthScale));
    // Worked example: a draw of 150 gives 150 / 100 + 0.1 = 1.6 Hz.
    SetSpeed(random.RandomFloat(200.0) / 100.0 + 0.1);
    SetMode(static_cast<TDXGranulCloudMode>(random.RandomInt(7)));
    // A draw of 30 gives 0.3 - 0.25 = 0.05 cycles.
    SetGeneratorPhase(random.RandomInt(50) / 100.0 - 0.25);
    SetLogMod(random.RandomInt(200) - 100);
    SetCloudDepth(random.RandomFloat(depthScale));
    // A draw of 1.7 gives 0.7 cycles, which SetCloudPhase stores as 0.5.
    SetCloudPhase(random.RandomFloat(2.0) - 1.0);
}

void TzmDXTransCloudParam2::GlideStep()
{
    // The base copies glide first, then the three extra ones, each with its own tolerance.
    TzmDXTransCloudParam1::GlideStep();
    GlideTo(glidedOffset_, kOffsetTolerance, OffSet());
    GlideTo(glidedCloudDepth_, kCloudDepthTolerance, CloudDepth());
    GlideTo(glidedCloudPhase_, kCloudPhaseTolerance, CloudPhase());
}

void TzmDXTransCloudParam2::MorphStop()
{
    TzmDXTransCloudParam1::MorphStop();
    SetOffSet(GlidedOffset());
    SetCloudDepth(GlidedCloudDepth());
    SetCloudPhase(GlidedCloudPhase());
}

void TzmDXTransCloudParam2::MessageReceive(Component* sender, TDXMsg& msg)
{
    // The base returns early only from its own body, so the "M_No" check is repeated here before
    // the extra names are matched.
    TzmDXTransCloudParam1::MessageReceive(sender, msg);
    if (msg.Name == kNoMessage)
        return;
    if (msg.Name == messageOffset_)
        SetOffSet(msg.DblValue);
    if (msg.Name == messageCloudDepth_)
        SetCloudDepth(msg.DblValue);
    if (msg.Name == messageCloudPhase_)
        SetCloudPhase(msg.DblValue);
}

// The three doubles follow the base's 29 bytes: 29 + 24 = 53 bytes.
void TzmDXTransCloudParam2::SaveToStream(Stream& s)
{
    TzmDXTransCloudParam1::SaveToStream(s);
    WriteDouble(s, OffSet());
    WriteDouble(s, CloudDepth());
    WriteDouble(s, CloudPhase());
}

void TzmDXTransCloudParam2::AddStreamSize(int& size)
{
    TzmDXTransCloudParam1::AddStreamSize(size);
    size += kStreamSize - TzmDXTransCloudParam1::kStreamSize;
}

void TzmDXTransCloudParam2::ReadValues(Stream& s, int version, StoredValues& values)
{
    TzmDXTransCloudParam1::ReadValues(s, version, values);
    // The offset follows the same int-before-version-4 rule as depth, while cloud depth is a
    // double in every version.
    values.offset = ReadVersionedValue(s, version);
    values.cloudDepth = ReadDouble(s);
    values.cloudPhase = version >= kFirstCloudPhaseVersion ? ReadDouble(s) : 0.0;
}

void TzmDXTransCloudParam2::ApplyValues(const StoredValues& values)
{
    TzmDXTransCloudParam1::ApplyValues(values);
    SetOffSet(values.offset);
    SetCloudDepth(values.cloudDepth);
    SetCloudPhase(values.cloudPhase);
}

void TzmDXTransCloudParam2::ApplyLegacyValues(const StoredValues& values)
{
    // Offset and cloud depth are not set here; LoadLegacy hands them back for the cloud to
    // convert.
    TzmDXTransCloudParam1::ApplyLegacyValues(values);
    SetCloudPhase(0.0);
}

} // namespace nd
