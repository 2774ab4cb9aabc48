// TzmDXTransClip: hard clipping of its input between a bottom and a top level.
// Thread: Process runs on the audio thread (lock-free, no allocation); setters on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

#include <atomic>

namespace nd {

class TzmDXTransClip : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransClip(Component* owner);

    // The limits are plain settings: assigned without change events, stored in no sheet.
    TDXSample32 zmDXClipTop() const { return top_.load(std::memory_order_relaxed); }
    void SetzmDXClipTop(TDXSample32 top) { top_.store(top, std::memory_order_relaxed); }
    TDXSample32 zmDXClipBottom() const { return bottom_.load(std::memory_order_relaxed); }
    void SetzmDXClipBottom(TDXSample32 bottom) { bottom_.store(bottom, std::memory_order_relaxed); }
    // The limits in dB relative to zmDXdB0Level, by magnitude; writing the top sets it to that
    // level, writing the bottom sets it to minus that level.
    TDXdb zmDXClipTopdB() const;
    void SetzmDXClipTopdB(TDXdb dB);
    TDXdb zmDXClipBottomdB() const;
    void SetzmDXClipBottomdB(TDXdb dB);

    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;

private:
    std::atomic<TDXSample32> top_ { 32767 };
    std::atomic<TDXSample32> bottom_ { -32768 };
};

} // namespace nd
