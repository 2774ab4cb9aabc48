// TzmDXTransDelayCustom: a window table node with a recording ring and a delay read from it that
// glides to a new delay time over the node's morph time. The ring only grows: a larger ring is
// allocated off the audio thread and switched to at the start of a cycle, its content carried
// over. Every read is bounded by the ring in use now, whatever size has been asked for.
// Thread: setters, messages, stream operations, Timer1, DelayBufferResized and the view snapshot
// calls on the GUI thread (may allocate). Process and ApplyChanges on the audio thread while
// running (lock-free, no allocation), on the GUI thread while stopped.
#pragma once

#include "engine/AudioHandover.h"
#include "nodes/DelayLine.h"
#include "nodes/DelayRing.h"
#include "nodes/RingSnapshot.h"
#include "nodes/TzmDXTransTableWindow.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace nd {

class TzmDXTransDelayCustom : public TzmDXTransTableWindow {
    ND_COMPONENT_CLASS
public:
    // The deferred change that takes the offered ring.
    static constexpr int kRingSwitchFlag = 1;
    static_assert(kRingSwitchFlag != kTableSwitchFlag);
    // The deferred change that copies the newest samples for a view.
    static constexpr int kViewSnapshotFlag = 2;

    explicit TzmDXTransDelayCustom(Component* owner);
    ~TzmDXTransDelayCustom() override;

    // Published by the node classes (PublishRingProperties in NodeProperties.h).
    // The ring length asked for, held within 16 .. RingSamplesLimit(zmDXSampleRate)
    // (EngineLimits.h: 180 s at the node's rate, 180 s at 192 kHz at most); setting it grows the
    // ring when it is larger than the ring (undoable). Without memory for it, it falls back to
    // the length of the ring.
    TDXSampleCount zmDXSampleCountBuffer() const
    {
        return bufferCount_.load(std::memory_order_relaxed);
    }
    void SetzmDXSampleCountBuffer(TDXSampleCount count);
    TDXTime zmDXSampleCountBufferTime() const;
    // Sets zmDXSampleCountBuffer = Round(max(16, rate * seconds)).
    void SetzmDXSampleCountBufferTime(TDXTime seconds);
    bool zmDXSampleCountBufferLoad() const { return bufferLoad_; }
    // Whether reading a sheet applies its stored ring length.
    void SetzmDXSampleCountBufferLoad(bool load) { ChangeValue(bufferLoad_, load); }
    std::int32_t zmDXDelaySampleCount() const
    {
        return delayCount_.load(std::memory_order_relaxed);
    }
    // Clamped to 0 .. zmDXSampleCountBuffer - 2; sends the new time in seconds under
    // zmDXMessageDelayTime (undoable).
    void SetzmDXDelaySampleCount(std::int32_t count);
    TDXTime zmDXDelayTime() const;
    // Sets zmDXDelaySampleCount = Round(rate * seconds); non-finite values are ignored.
    void SetzmDXDelayTime(TDXTime seconds);
    std::string zmDXMessageDelayTime() const { return messageDelayTime_.Str(); }
    void SetzmDXMessageDelayTime(const std::string& name)
    {
        ChangeValue(messageDelayTime_, ShortString(name));
    }

    // The length of the ring the audio thread records into now.
    TDXSampleCount RingLength() const { return ringLength_.load(std::memory_order_acquire); }
    // The delay in samples actually read, gliding toward zmDXDelaySampleCount.
    double GlidedDelay() const { return glidedDelay_.load(std::memory_order_relaxed); }

    // GUI: asks for a copy of the newest count samples of the ring (at most RingSnapshot::kLimit),
    // taken at the start of the next cycle (at once while stopped). While one is open, asks the
    // cycle again for it; a copy not yet taken stays.
    void RequestViewSnapshot(std::int32_t count);
    // GUI: the copy asked for, oldest first, into out; false while it is not there yet.
    bool TakeViewSnapshot(std::vector<std::int32_t>& out) { return snapshot_.Take(out); }

    // Called on the GUI thread after zmDXSampleCountBuffer changed; a larger ring is in use from
    // the next cycle on (at once while stopped). Here: nothing.
    virtual void DelayBufferResized() { }

    void ApplyChanges(TDXPending pending) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    // Also frees replaced rings.
    void Timer1() override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

protected:
    // The ring in use and its write position, for derived classes' processing (audio thread, or
    // GUI thread while stopped).
    DelayLine& Line() noexcept { return line_; }

private:
    void SwitchToOfferedRing() noexcept;
    // Clamps the delay to the ring length asked for, without events.
    void ClampDelayDirectly();

    std::atomic<TDXSampleCount> bufferCount_ { kMinSampleCount };
    TDXSampleCount ringPlanned_ = kMinSampleCount; // GUI: the ring length once every offer is taken
    bool bufferLoad_ = true;
    std::atomic<std::int32_t> delayCount_ { 0 };
    TDXMsgString messageDelayTime_ = "M_ValueDouble";

    std::unique_ptr<DelayRing> ring_; // the ring in use; replaced where the line is attached
    std::atomic<TDXSampleCount> ringLength_ { kMinSampleCount };
    DelayLine line_;
    std::atomic<double> glidedDelay_ { 0.0 };
    AudioHandover<DelayRing> ringHandover_;
    RingSnapshot snapshot_;
};

} // namespace nd
