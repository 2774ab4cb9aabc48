/*
 * Adds a control input to the custom delay. When both inputs deliver blocks, each sample's delay
 * is offset by the control times zmDXControlDepth, read through the base's DelayLine. Otherwise
 * the base's gliding delay runs unchanged. The depth is appended to the base's stream block.
 */
#include "nodes/TzmDXTransDelay.h"

#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"
#include "nodes/NodeProperties.h"

#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransDelay::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXTransDelay> b(
            "TzmDXTransDelay", &TzmDXTransDelayCustom::StaticClassInfo());
        b.Integer("zmDXDelaySampleCount", &TzmDXTransDelay::zmDXDelaySampleCount,
             &TzmDXTransDelay::SetzmDXDelaySampleCount)
            .Double("zmDXDelayTime", &TzmDXTransDelay::zmDXDelayTime,
                &TzmDXTransDelay::SetzmDXDelayTime)
            .Integer(
                "zmDXdb0Level", &TzmDXTransDelay::zmDXdb0Level, &TzmDXTransDelay::SetzmDXdb0Level)
            .Double("zmDXControlDepth", &TzmDXTransDelay::zmDXControlDepth,
                &TzmDXTransDelay::SetzmDXControlDepth)
            .String("zmDXMessageDelayTime", &TzmDXTransDelay::zmDXMessageDelayTime,
                &TzmDXTransDelay::SetzmDXMessageDelayTime);
        PublishRingProperties(b);
        AddMorphProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransDelay::TzmDXTransDelay(Component* owner)
    : TzmDXTransDelayCustom(owner)
{
    // Input 0 is recorded; input 1 modulates the delay.
    SetMaxInputs(2);
}

TzmDXTransDelay::~TzmDXTransDelay() = default;

void TzmDXTransDelay::SetzmDXControlDepth(double depth)
{
    if (std::isfinite(depth))
        ChangeValue(controlDepth_, depth);
}

void TzmDXTransDelay::Process(const std::int32_t* input, TDXBlocks inputs, int count)
{
    // A missing record input or control block falls back to the base path, including its morph
    // glide.
    if (inputs.size() < 2 || !input || !inputs[1]) {
        TzmDXTransDelayCustom::Process(input, inputs, count);
        return;
    }
    const auto n = static_cast<std::size_t>(count);
    // Bounded by the ring asked for and by the ring in use, which is smaller until a requested
    // resize has been switched to.
    Line().ProcessModulated({ input, n }, { inputs[1], n }, { Buffer(), n }, zmDXControlDepth(),
        zmDXDelaySampleCount(), zmDXSampleCountBuffer() - 1);
}

void TzmDXTransDelay::SaveToStream(Stream& s)
{
    TzmDXTransDelayCustom::SaveToStream(s);
    WriteDouble(s, zmDXControlDepth());
}

void TzmDXTransDelay::LoadFromStream(Stream& s, int version)
{
    TzmDXTransDelayCustom::LoadFromStream(s, version);
    // Stored directly, bypassing the setter's finiteness check and change events.
    controlDepth_.store(ReadDouble(s), std::memory_order_relaxed);
}

void TzmDXTransDelay::AddStreamSize(int& size)
{
    TzmDXTransDelayCustom::AddStreamSize(size);
    // 8 bytes for the depth written by SaveToStream.
    size += 8;
}

} // namespace nd
