/*
 * Keeps a recording ring and a DelayLine that reads it, and separates the ring length asked for
 * from the ring in use. Growth goes through an AudioHandover. The GUI thread offers a zeroed
 * larger ring and raises kRingSwitchFlag. ApplyChanges swaps the ring in at the start of a cycle,
 * carrying the content over. Timer1, or a stopped node, reclaims the replaced ring. Process reads
 * the delay through the line, gliding toward zmDXDelaySampleCount. View snapshots use the same
 * deferred-flag path.
 */
#include "nodes/TzmDXTransDelayCustom.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/StreamPrimitives.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransDelayCustom::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXTransDelayCustom>(
        "TzmDXTransDelayCustom", &TzmDXTransTableWindow::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXTransDelayCustom::TzmDXTransDelayCustom(Component* owner)
    : TzmDXTransTableWindow(owner)
    , ring_(std::make_unique<DelayRing>())
{
    SetMaxInputs(1);
    // Starts with the smallest ring, so the line has samples to attach to from construction on.
    ring_->samples = std::make_unique<std::int32_t[]>(kMinSampleCount);
    ring_->length = kMinSampleCount;
    line_.Attach(ring_->Samples());
}

TzmDXTransDelayCustom::~TzmDXTransDelayCustom() = default;

void TzmDXTransDelayCustom::SetzmDXSampleCountBuffer(TDXSampleCount count)
{
    // Clamped first, so a request equal to the current length after clamping returns before any
    // undo step.
    count = ClampRingSamples(count, zmDXSampleRate());
    if (count == zmDXSampleCountBuffer())
        return;
    BeforeChange();
    // Only growth allocates. With 96000 planned, asking for 48000 offers nothing and just lowers
    // the length asked for, while the larger ring stays.
    if (count > ringPlanned_) {
        const bool offered = ringHandover_.OfferBuilt([this, count] {
            std::unique_ptr<DelayRing> ring;
            // Yields an empty pointer when allocation fails. The new ring is zero-filled so its
            // unrecorded part reads as silence.
            if (std::unique_ptr<std::int32_t[]> samples = AllocateSamples(count)) {
                std::fill_n(samples.get(), count, 0);
                ring = std::make_unique<DelayRing>();
                ring->samples = std::move(samples);
                ring->length = count;
            }
            return ring;
        });
        if (offered) {
            ringPlanned_ = count;
        } else {
            // The ring in use stays, and with it what it recorded.
            ReportOutOfMemory();
            // Falls back to the planned length so the length asked for does not exceed what the
            // ring will hold.
            count = ringPlanned_;
        }
    }
    bufferCount_.store(count, std::memory_order_relaxed);
    // The delay is cut to the new length without events: a delay of 1000 with a new length of 500
    // becomes 498.
    ClampDelayDirectly();
    AfterChange();
    RequestChanges(kRingSwitchFlag);
    if (!Running())
        ringHandover_.Reclaim();
    DelayBufferResized();
}

TDXTime TzmDXTransDelayCustom::zmDXSampleCountBufferTime() const
{
    return SamplesToSeconds(zmDXSampleCountBuffer());
}

void TzmDXTransDelayCustom::SetzmDXSampleCountBufferTime(TDXTime seconds)
{
    if (std::isfinite(seconds))
        SetzmDXSampleCountBuffer(SecondsToSamplesMin16(seconds));
}

void TzmDXTransDelayCustom::SetzmDXDelaySampleCount(std::int32_t count)
{
    // The top leaves two samples of the length asked for: a length of 16 allows 0..14, and a
    // length below 2 allows only 0.
    const std::int32_t top = std::max(zmDXSampleCountBuffer() - 2, 0);
    count = std::clamp(count, 0, top);
    if (ChangeValue(delayCount_, count))
        zmDXMessagerLink().SendDouble(messageDelayTime_, SamplesToSeconds(count));
}

TDXTime TzmDXTransDelayCustom::zmDXDelayTime() const
{
    return SamplesToSeconds(zmDXDelaySampleCount());
}

void TzmDXTransDelayCustom::SetzmDXDelayTime(TDXTime seconds)
{
    if (std::isfinite(seconds))
        SetzmDXDelaySampleCount(SecondsToSamples(seconds));
}

void TzmDXTransDelayCustom::ClampDelayDirectly()
{
    const std::int32_t top = std::max(zmDXSampleCountBuffer() - 2, 0);
    delayCount_.store(std::clamp(zmDXDelaySampleCount(), 0, top), std::memory_order_relaxed);
}

void TzmDXTransDelayCustom::ApplyChanges(TDXPending pending)
{
    TzmDXTransTableWindow::ApplyChanges(pending);
    if (pending & ChangeBit(kRingSwitchFlag))
        SwitchToOfferedRing();
    if (pending & ChangeBit(kViewSnapshotFlag))
        snapshot_.Fill(line_.Ring(), line_.WritePosition());
}

void TzmDXTransDelayCustom::RequestViewSnapshot(std::int32_t count)
{
    // The flag is raised even for a request already open: the cycle that took the flag may have
    // run before it saw the request, and the request must not wait for ever.
    snapshot_.Request(count);
    RequestChanges(kViewSnapshotFlag);
    // Stopped, a flag left from the last cycle would make RequestChanges wait for a cycle that
    // does not come: apply it here.
    if (!Running())
        ApplyPendingChanges();
}

void TzmDXTransDelayCustom::SwitchToOfferedRing() noexcept
{
    SwapInOffered(ringHandover_, kRingSwitchFlag, [this](DelayRing* next) {
        // Content is carried over relative to the write position. The line is reattached before
        // the new length is published with release ordering, which pairs with RingLength's
        // acquire. The old ring is returned for later reclaim.
        GrowRingContent(ring_->Samples(), next->Samples(), line_.WritePosition());
        DelayRing* old = ring_.release();
        ring_.reset(next);
        line_.Attach(ring_->Samples());
        ringLength_.store(ring_->length, std::memory_order_release);
        return old;
    });
}

void TzmDXTransDelayCustom::Process(const std::int32_t* input, TDXBlocks, int count)
{
    std::int32_t* out = Buffer();
    // With no input, the output buffer is zeroed and then used as the input.
    if (!input) { // nothing delivered: record silence
        std::fill_n(out, count, 0);
        input = out;
    }
    const std::span<const std::int32_t> in(input, static_cast<std::size_t>(count));
    const std::span<std::int32_t> block(out, static_cast<std::size_t>(count));
    const std::int32_t target = zmDXDelaySampleCount();
    double glided = glidedDelay_.load(std::memory_order_relaxed);
    // MorphGliding decides whether to glide per sample toward the target. Otherwise a glided delay
    // of zero passes input straight through, and any other value reads at the fixed target.
    if (MorphGliding(glided, 1.0, target))
        line_.ProcessGliding(
            in, block, glided, [this, target](double& d) { GlidePerSample(d, target); });
    else if (glided == 0.0)
        line_.ProcessThrough(in, block);
    else
        line_.ProcessFixed(in, block, target);
    // Stored back so GlidedDelay and the next block continue from where this one ended.
    glidedDelay_.store(glided, std::memory_order_relaxed);
}

void TzmDXTransDelayCustom::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransTableWindow::MessageReceive(sender, msg);
    if (msg.Name == messageDelayTime_)
        SetzmDXDelayTime(msg.DblValue);
}

void TzmDXTransDelayCustom::Timer1()
{
    TzmDXTransTableWindow::Timer1();
    // Frees rings replaced by earlier switches, on the GUI timer.
    ringHandover_.Reclaim();
}

void TzmDXTransDelayCustom::SaveToStream(Stream& s)
{
    TzmDXTransTableWindow::SaveToStream(s);
    WriteInt(s, zmDXDelaySampleCount());
    // Two ints, the 8 bytes that AddStreamSize counts.
    WriteInt(s, zmDXSampleCountBuffer());
}

void TzmDXTransDelayCustom::LoadFromStream(Stream& s, int version)
{
    TzmDXTransTableWindow::LoadFromStream(s, version);
    // Both values are read even when the ring length is not applied, so the stream stays in step.
    const std::int32_t delay = ReadInt(s);
    const std::int32_t buffer = ReadInt(s);
    // The ring first, so a stored delay is not cut to a ring it is about to outgrow.
    if (zmDXSampleCountBufferLoad())
        SetzmDXSampleCountBuffer(buffer);
    SetzmDXDelaySampleCount(delay);
}

void TzmDXTransDelayCustom::AddStreamSize(int& size)
{
    TzmDXTransTableWindow::AddStreamSize(size);
    size += 8;
}

} // namespace nd
