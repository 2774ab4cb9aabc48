/*
 * Pitch node that feeds each block through shifter_, which writes into the delay base's ring and
 * reads from it. The shifter weights its taps with the active window table. The speed glides
 * toward zmDXSpeed through a callback the shifter calls. After each block the shifter's write
 * position is handed back to the line, so that a ring switch keeps the recorded content. The
 * stream adds the speed as one double.
 */
#include "nodes/TzmDXTransPitch.h"

#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"
#include "nodes/NodeProperties.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransPitch::StaticClassInfo()
{
    using N = TzmDXTransPitch;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransPitch", &TzmDXTransDelayCustom::StaticClassInfo());
        b.Double("zmDXSpeed", &N::zmDXSpeed, &N::SetzmDXSpeed)
            .String("zmDXMessageSpeed", &N::zmDXMessageSpeed, &N::SetzmDXMessageSpeed)
            .Integer("zmDXDelaySampleCount", &N::zmDXDelaySampleCount, &N::SetzmDXDelaySampleCount)
            .Double("zmDXDelayTime", &N::zmDXDelayTime, &N::SetzmDXDelayTime)
            .String("zmDXMessageDelayTime", &N::zmDXMessageDelayTime, &N::SetzmDXMessageDelayTime)
            .Integer("zmDXdb0Level", &N::zmDXdb0Level, &N::SetzmDXdb0Level);
        PublishWindowType(b);
        PublishTableProperties(b);
        PublishRingProperties(b);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransPitch::TzmDXTransPitch(Component* owner)
    : TzmDXTransDelayCustom(owner)
{
    SetzmDXdb0Level(4095); // the window peaks at 4095: the taps' weights on a 12-bit scale
    SetMaxInputs(2);
}

TzmDXTransPitch::~TzmDXTransPitch() = default;

void TzmDXTransPitch::SetzmDXSpeed(double speed)
{
    // Infinite and NaN values are rejected; an unchanged value sends no message.
    if (std::isfinite(speed) && ChangeValue(speed_, speed))
        zmDXMessagerLink().SendDouble(messageSpeed_, speed);
}

void TzmDXTransPitch::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const auto n = static_cast<std::size_t>(count);
    const std::span<std::int32_t> out(Buffer(), n);
    if (!input) { // nothing delivered: record silence
        std::fill(out.begin(), out.end(), 0);
        // From here the zeroed output buffer serves as the input.
        input = out.data();
    }
    // Bounded by the ring in use: a larger ring asked for is not switched to before the next
    // cycle starts.
    const std::span<std::int32_t> ring = Line().Ring();
    // A negative buffer count reads as 0, and a buffer count of 4096 on a 2048-sample ring gives
    // 2048.
    const std::size_t length
        = std::min(static_cast<std::size_t>(std::max(zmDXSampleCountBuffer(), 0)), ring.size());
    const TableSlot& window = ActiveTable();

    const double target = zmDXSpeed();
    double speed = glidedSpeed_.load(std::memory_order_relaxed);
    const std::span<const std::int32_t> in(input, n);
    // While gliding with a tolerance of 0.01, the callback lets GlideEvery64 move the speed;
    // otherwise a no-op callback keeps it fixed for the block.
    if (MorphGliding(speed, 0.01, target))
        shifter_.Process(in, out, ring.first(length), window.Samples(), speed,
            [this, target](double& s) { GlideEvery64(s, target); });
    else
        shifter_.Process(in, out, ring.first(length), window.Samples(), speed, [](double&) {});
    // Kept for the next block and for MorphStop.
    glidedSpeed_.store(speed, std::memory_order_relaxed);
    // The delay base carries a ring's content into a larger one from its write position.
    Line().SetWritePosition(shifter_.WritePosition());
}

void TzmDXTransPitch::MorphStop()
{
    TzmDXTransDelayCustom::MorphStop();
    // The setting takes the speed reached, so the glide ends where it stands.
    SetzmDXSpeed(GlidedSpeed());
}

void TzmDXTransPitch::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransDelayCustom::MessageReceive(sender, msg);
    if (msg.Name == messageSpeed_)
        SetzmDXSpeed(msg.DblValue);
}

void TzmDXTransPitch::SaveToStream(Stream& s)
{
    TzmDXTransDelayCustom::SaveToStream(s);
    WriteDouble(s, zmDXSpeed());
}

void TzmDXTransPitch::LoadFromStream(Stream& s, int version)
{
    TzmDXTransDelayCustom::LoadFromStream(s, version);
    // Goes through the setter, so a non-finite stored speed keeps the current one.
    SetzmDXSpeed(ReadDouble(s));
}

void TzmDXTransPitch::AddStreamSize(int& size)
{
    TzmDXTransDelayCustom::AddStreamSize(size);
    // One double, the speed.
    size += 8;
}

} // namespace nd
