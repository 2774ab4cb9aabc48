// TzmDXTransPanOut: spreads its input over its own output and its channels, a linear crossfade
// between the two targets next to the pan position, glided toward the pan setting.
// Thread: GetOutput and Process run on the audio thread (lock-free, no allocation); setters,
// messages, channel changes and the stream operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransMultiChannel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace nd {

class TzmDXTransPanOut : public TzmDXTransMultiChannel {
    ND_COMPONENT_CLASS
public:
    // Room for the node's own output and every channel number, or for every input of a pan-in:
    // the gain list never grows, so no channel or input change reallocates under the audio thread.
    static constexpr int kMaxPanTargets = kMaxChannel + 1;

    explicit TzmDXTransPanOut(Component* owner);

    // 0 .. 1 over the targets; values outside are held at the ends, no number is ignored.
    double zmDXPan() const { return pan_.load(std::memory_order_relaxed); }
    void SetzmDXPan(double pan);
    std::string zmDXMessagePan() const { return messagePan_.Str(); }
    void SetzmDXMessagePan(const std::string& name);

    // The pan position applied now (audio thread; read elsewhere between blocks).
    double GlidedPan() const { return glided_.load(std::memory_order_relaxed); }
    // The number of targets the gains are kept for.
    int PanCount() const { return panCount_.load(std::memory_order_relaxed); }
    // The gains of the targets, unity zmDXdb0Level (read between blocks).
    std::span<const std::int32_t> PanGains() const
    {
        return { gains_.data(), static_cast<std::size_t>(PanCount()) };
    }

    // Sizes the gain list to the targets: the channels plus the own output.
    virtual void UpdatePanCount();

    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void Loaded() override;
    void ChannelsChanged() override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

protected:
    static constexpr double kPanGlideTolerance = 0.01;

    void SetPanCount(int targets);
    void StoreGlidedPan(double pan) { glided_.store(pan, std::memory_order_relaxed); }
    // Forgets the applied pan, so the gains are computed afresh: at once while stopped, else by
    // the audio thread at its next block.
    void ResetPanGains();

private:
    // Recomputes the gains when the pan differs from the one they were computed for.
    void UpdateGains(double pan);
    std::span<std::int32_t> Gains()
    {
        return { gains_.data(), static_cast<std::size_t>(PanCount()) };
    }

    std::atomic<double> pan_ { 0.0 };
    std::atomic<double> glided_ { 0.0 };
    std::atomic<double> appliedPan_ { -1.0 }; // -1: no gains computed yet
    std::atomic<int> panCount_ { 1 };
    std::array<std::int32_t, kMaxPanTargets> gains_ {};
    TDXMsgString messagePan_ = "M_ValueDouble";
};

} // namespace nd
