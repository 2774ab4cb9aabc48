// TzmDXTransCloudParam2: one grain parameter of the cloud as an offset plus its own modulation and
// its share of the cloud modulator, and ModValue, the value a generator's grain receives.
// Thread: setters, messages, MorphStop, Reset, ResetTo, Randomize, SetOffsetNow and the stream
// operations run on the GUI thread (may allocate); GlideStep and ModValue run on the audio thread
// (lock-free, no allocation).
#pragma once

#include "granular/ModShape.h"
#include "granular/TzmDXTransCloudParam1.h"

namespace nd {

class TzmDXTransCloudParam2 : public TzmDXTransCloudParam1 {
public:
    explicit TzmDXTransCloudParam2(TzmDXTrans& owner);

    // Published. Non-finite numbers are ignored by every setter.
    // In the parameter's unit; the cloud holds it to the parameter's range.
    double OffSet() const { return offset_.load(std::memory_order_relaxed); }
    void SetOffSet(double offset);
    // Below 0 becomes 0.
    double CloudDepth() const { return cloudDepth_.load(std::memory_order_relaxed); }
    void SetCloudDepth(double depth);
    // Cycles, held to -0.5 .. 0.5.
    double CloudPhase() const { return cloudPhase_.load(std::memory_order_relaxed); }
    void SetCloudPhase(double cycles);
    std::string MessageOffset() const { return messageOffset_.Str(); }
    void SetMessageOffset(const std::string& name);
    std::string MessageCloudDepth() const { return messageCloudDepth_.Str(); }
    void SetMessageCloudDepth(const std::string& name);
    std::string MessageCloudPhase() const { return messageCloudPhase_.Str(); }
    void SetMessageCloudPhase(const std::string& name);

    double GlidedOffset() const { return glidedOffset_.load(std::memory_order_relaxed); }
    double GlidedCloudDepth() const { return glidedCloudDepth_.load(std::memory_order_relaxed); }
    double GlidedCloudPhase() const { return glidedCloudPhase_.load(std::memory_order_relaxed); }

    // The value generator receives at time (radians, 2 pi per second) from the glided copies:
    // glided offset + own shape x depth + cloud shape x cloud depth x (cloud's depth / 100).
    // slot and slot + 1 pick the random lines of the own and the cloud shape. Shapes that draw
    // random values are evaluated even at depth 0, so the random sequence does not depend on
    // depths.
    double ModValue(int slot, ModMapping mapping, int generator, double time,
        const TzmDXTransCloudParam1& cloud, ModSources& sources) const noexcept;

    // Sets the offset and its glided copy at once, without events or messages (construction).
    void SetOffsetNow(double offset);
    // Stores the offset alone, without events or messages; the glided copy follows in the glide
    // (the cloud's range check, which must not start another check).
    void StoreOffSet(double offset);
    // Reset, then the offset, cloud depth 0 and cloud phase 0.
    void ResetTo(double offset);
    // New offset, depth, speed, mode, phase, curve, cloud depth and cloud phase drawn from random,
    // in that order, each through its setter. The caller picks the generator (GuiRandom on the GUI
    // thread).
    void Randomize(ProgramRandom& random, double offsetScale, double depthScale);

    void GlideStep() override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void SaveToStream(Stream& s) override;
    void AddStreamSize(int& size) override;

    static constexpr int kStreamSize = TzmDXTransCloudParam1::kStreamSize + 24;

protected:
    void ReadValues(Stream& s, int version, StoredValues& values) override;
    void ApplyValues(const StoredValues& values) override;
    void ApplyLegacyValues(const StoredValues& values) override;

private:
    std::atomic<double> offset_ { 0.0 };
    std::atomic<double> cloudDepth_ { 0.0 };
    std::atomic<double> cloudPhase_ { 0.0 };
    TDXMsgString messageOffset_ = kNoMessage;
    TDXMsgString messageCloudDepth_ = kNoMessage;
    TDXMsgString messageCloudPhase_ = kNoMessage;

    std::atomic<double> glidedOffset_ { 0.0 };
    std::atomic<double> glidedCloudDepth_ { 0.0 };
    std::atomic<double> glidedCloudPhase_ { 0.0 };
};

} // namespace nd
