#include "nodes/TzmDXAnalyseTriggerBuffer.h"

#include "engine/ClassInfoBuilder.h"
#include "nodes/AnalysisProperties.h"
#include "nodes/NodeProperties.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXAnalyseTriggerBuffer::StaticClassInfo()
{
    using N = TzmDXAnalyseTriggerBuffer;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b(
            "TzmDXAnalyseTriggerBuffer", &TzmDXTransDelayCustom::StaticClassInfo());
        b.Boolean("zmDXBufferReady", &N::zmDXBufferReady, &N::SetzmDXBufferReady);
        PublishRingProperties(b);
        PublishAnalysisProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXAnalyseTriggerBuffer::TzmDXAnalyseTriggerBuffer(Component* owner)
    : TzmDXTransDelayCustom(owner)
{
}

void TzmDXAnalyseTriggerBuffer::SetzmDXBufferReady(bool ready)
{
    if (ready == zmDXBufferReady())
        return;
    rearm_.store(true, std::memory_order_relaxed);
    // Release: the reader is done with the held samples before the audio thread records again.
    ready_.store(ready, std::memory_order_release);
}

std::span<const std::int32_t> TzmDXAnalyseTriggerBuffer::CapturedSamples() const
{
    if (!zmDXBufferReady())
        return {};
    return { captured_.load(std::memory_order_relaxed),
        static_cast<std::size_t>(capturedLength_.load(std::memory_order_relaxed)) };
}

void TzmDXAnalyseTriggerBuffer::ApplyChanges(TDXPending pending)
{
    const TDXPending ringSwitch = ChangeBit(kRingSwitchFlag);
    if ((pending & ringSwitch) && Running() && zmDXBufferReady()) {
        // The reader may be reading the held capture from the ring in use: switch later.
        TzmDXTransDelayCustom::ApplyChanges(pending & ~ringSwitch);
        RequestChanges(kRingSwitchFlag);
        return;
    }
    const std::int32_t* before = Line().Ring().data();
    TzmDXTransDelayCustom::ApplyChanges(pending);
    if (Line().Ring().data() != before) {
        // A new ring: what was recorded moved, so the capture starts over (stopped, this is the
        // reader's own thread, and a held capture goes with its ring).
        capture_.Rearm();
        ready_.store(false, std::memory_order_release);
    }
}

void TzmDXAnalyseTriggerBuffer::Process(const std::int32_t* input, TDXBlocks, int count)
{
    if (rearm_.exchange(false, std::memory_order_relaxed))
        capture_.Rearm();
    if (ready_.load(std::memory_order_acquire) || !input)
        return;
    // Bounded by the ring in use, whatever length has been asked for.
    const std::span<std::int32_t> ring = Line().Ring();
    const auto length = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(zmDXSampleCountBuffer(), 0)), ring.size());
    if (!capture_.Process({ input, static_cast<std::size_t>(count) }, ring.first(length)))
        return;
    captured_.store(ring.data(), std::memory_order_relaxed);
    capturedLength_.store(static_cast<std::int32_t>(length), std::memory_order_relaxed);
    ready_.store(true, std::memory_order_release);
}

} // namespace nd
