/*
 * Maps levels through a TransferCurve built from the edited points. RequestReread builds each new
 * curve off the audio thread from points_.Levels() and offers it through handover_ under
 * kRereadFlag. GetOutput applies pending changes first, so ApplyChanges swaps curve_ at the start
 * of a cycle, and Timer1 reclaims the curves handed back. Process hands the curve, mode and dB0
 * level to the ScaleKernel and publishes the gain it glided to. Point edits reach the audio thread
 * only through a re-read.
 */
#include "nodes/TzmDXTransScale.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"
#include "nodes/NodeGlide.h"

#include <vector>

namespace nd {

const ClassInfo& TzmDXTransScale::StaticClassInfo()
{
    using N = TzmDXTransScale;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransScale", &TzmDXTransInput::StaticClassInfo());
        b.Property("zmDXPoints", PropertyKind::Strings, &N::zmDXPointsText, &N::SetzmDXPointsText)
            .Enumeration("zmDXMode", &N::zmDXMode, &N::SetzmDXMode,
                std::vector<std::string>(kScaleModeNames.begin(), kScaleModeNames.end()))
            .Integer("zmDXdb0Level", &TzmDXTrans::zmDXdb0Level, &TzmDXTrans::SetzmDXdb0Level);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransScale::TzmDXTransScale(Component* owner)
    : TzmDXTransInput(owner)
    , curve_(new TransferCurve())
{
    SetMaxInputs(1);
    kernel_.Reset(zmDXdb0Level());
}

// Only the curve in use is deleted here; replaced curves are left to handover_.
TzmDXTransScale::~TzmDXTransScale() { delete curve_; }

void TzmDXTransScale::SetzmDXPoints(const TzmDXScalePoints& points)
{
    if (!points_.SameAs(points)) {
        BeforeChange();
        points_.Assign(points);
        AfterChange();
    }
    // Re-reads even when the points compare equal, so a call after in-place edits through
    // zmDXPoints() still reaches the audio thread.
    RequestReread();
}

void TzmDXTransScale::SetzmDXPointsText(const std::string& text)
{
    TzmDXScalePoints parsed;
    parsed.SetText(text);
    SetzmDXPoints(parsed);
}

void TzmDXTransScale::SetzmDXMode(TDXScaleMode mode)
{
    if (IsValidScaleMode(mode))
        mode_.store(mode, std::memory_order_relaxed);
}

void TzmDXTransScale::RequestReread()
{
    const std::vector<CurvePoint> levels = points_.Levels();
    // A failed build returns before RequestChanges, so no switch is asked for.
    if (!handover_.OfferBuilt([&levels] { return std::make_unique<TransferCurve>(levels); })) {
        ReportOutOfMemory(); // the curve in use stays
        return;
    }
    RequestChanges(kRereadFlag);
    if (!Running())
        handover_.Reclaim();
}

void TzmDXTransScale::ResetPoints()
{
    BeforeChange();
    points_.Clear();
    points_.Insert(0, -90.0, -90.0, false);
    points_.Insert(1, 40.0, 40.0, false);
    AfterChange();
    RequestReread();
}

int TzmDXTransScale::FindSegment(double x) const
{
    const int count = points_.Count();
    // The early tests also make the loop stop, because the last point's input dB then lies above
    // x. With points at -90, 0 and 40 and x = -10, i = 1 fails -10 > 0, so 1 is returned.
    if (count == 0 || x <= points_.Item(0).zmDXInputdB()
        || x >= points_.Item(count - 1).zmDXInputdB())
        return -1;
    int i = 1;
    while (x > points_.Item(i).zmDXInputdB())
        ++i;
    return i;
}

void TzmDXTransScale::InsertPoint(TDXdb outputDb, TDXdb inputDb)
{
    const int i = FindSegment(inputDb);
    // Equality with either neighbour fails the strict tests, so no duplicate input dB is inserted.
    // A NaN input reaches here as segment 1 and fails them too.
    if (i < 1 || !(inputDb > points_.Item(i - 1).zmDXInputdB())
        || !(inputDb < points_.Item(i).zmDXInputdB()) || !std::isfinite(outputDb))
        return;
    BeforeChange();
    points_.Insert(i, inputDb, outputDb);
    AfterChange();
}

void TzmDXTransScale::Assign(const TzmDXTransScale& other)
{
    if (&other == this)
        return;
    BeforeChange();
    points_.Assign(other.points_);
    SetzmDXMode(other.zmDXMode());
    AfterChange();
    RequestReread();
}

const std::int32_t* TzmDXTransScale::GetOutput(int count, bool toggle)
{
    ApplyPendingChanges();
    return TzmDXTransInput::GetOutput(count, toggle);
}

void TzmDXTransScale::ApplyChanges(TDXPending pending)
{
    TzmDXTransInput::ApplyChanges(pending);
    if (pending & ChangeBit(kRereadFlag))
        SwitchToOfferedCurve();
}

void TzmDXTransScale::SwitchToOfferedCurve() noexcept
{
    SwapInOffered(handover_, kRereadFlag, [this](TransferCurve* next) {
        TransferCurve* old = curve_;
        curve_ = next;
        return old;
    });
}

int TzmDXTransScale::InputMode() const
{
    // imProcess is chosen in stmScale or when the curve is not the identity; an identity curve in
    // either limit mode gives imGenerate.
    return curve_->IsIdentity() && zmDXMode() != TDXScaleMode::stmScale ? imGenerate : imProcess;
}

void TzmDXTransScale::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const auto n = static_cast<std::size_t>(count);
    std::span<const std::int32_t> in;
    // A null input leaves the span empty while the kernel still writes count samples.
    if (input)
        in = { input, n };
    NodeGlide glide(*this);
    kernel_.Process(*curve_, zmDXMode(), in, { Buffer(), n }, zmDXdb0Level(), glide);
    // Published for GlidedGain on the GUI thread.
    glidedGain_.store(kernel_.glidedGain, std::memory_order_relaxed);
}

void TzmDXTransScale::Timer1()
{
    TzmDXTransInput::Timer1();
    handover_.Reclaim();
}

void TzmDXTransScale::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    WriteInt(s, points_.Count());
    for (int i = 0; i < points_.Count(); ++i) {
        const TzmDXScalePoint& p = points_.Item(i);
        WriteDouble(s, p.zmDXInputdB());
        WriteDouble(s, p.zmDXOutputdB());
        WriteBool(s, p.zmDXCanDelete());
    }
}

void TzmDXTransScale::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Read whole before anything is applied: a short or damaged block keeps the curve.
    const std::int32_t count = ReadInt(s);
    // A negative count throws before any point is changed.
    if (count < 0)
        throw StreamError("Loading TzmDXTransScale: negative point count");
    struct Stored {
        double in, out;
        bool canDelete;
    };
    std::vector<Stored> stored;
    for (std::int32_t i = 0; i < count; ++i) {
        Stored p {};
        p.in = ReadDouble(s);
        p.out = ReadDouble(s);
        p.canDelete = ReadBool(s);
        stored.push_back(p);
    }
    // The points are replaced without BeforeChange and AfterChange, then re-read so the curve
    // follows them.
    points_.Clear();
    for (const Stored& p : stored) {
        TzmDXScalePoint& point = points_.Add();
        point.SetzmDXInputdB(p.in);
        point.SetzmDXOutputdB(p.out);
        point.SetzmDXCanDelete(p.canDelete);
    }
    RequestReread();
}

void TzmDXTransScale::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // 4 bytes for the count and 17 per point: two 8-byte doubles and a 1-byte bool, as
    // SaveToStream writes. Two points give 4 + 34 = 38.
    size += 4 + 17 * points_.Count();
}

} // namespace nd
