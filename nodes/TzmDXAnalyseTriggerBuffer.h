// TzmDXAnalyseTriggerBuffer: the oscilloscope capture. It passes its input through and records,
// into the ring of its delay base, zmDXSampleCountBuffer samples after an upward zero crossing;
// then it holds the capture until the reader writes zmDXBufferReady false. A capture is never
// longer than the ring in use, and a larger ring asked for while a capture is held waits until
// the reader has released it, so the held samples stay where the reader finds them.
// Thread: Process and ApplyChanges on the audio thread while running (lock-free, no allocation);
// setters, CapturedSamples and Timer1 on the GUI thread.
#pragma once

#include "nodes/ScopeCapture.h"
#include "nodes/TzmDXTransDelayCustom.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace nd {

class TzmDXAnalyseTriggerBuffer : public TzmDXTransDelayCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXAnalyseTriggerBuffer(Component* owner);

    // True while a complete capture is held. Writing false releases it and waits for the next
    // crossing; writing true stops a capture under way.
    bool zmDXBufferReady() const { return ready_.load(std::memory_order_acquire); }
    void SetzmDXBufferReady(bool ready);

    // The held capture while zmDXBufferReady is true, else empty. Valid until zmDXBufferReady is
    // written false, or the ring length is changed while stopped.
    std::span<const std::int32_t> CapturedSamples() const;

    int InputMode() const override { return imProcessAndPass; }
    void ApplyChanges(TDXPending pending) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;

private:
    std::atomic<bool> ready_ { false }; // set by Process, cleared by the reader
    std::atomic<bool> rearm_ { false }; // the reader asks Process to drop a capture under way
    // The held capture, published before ready_ is set and unchanged while it is.
    std::atomic<const std::int32_t*> captured_ { nullptr };
    std::atomic<std::int32_t> capturedLength_ { 0 };
    ScopeCapture capture_; // audio thread
};

} // namespace nd
