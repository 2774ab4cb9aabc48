// TzmDXTransReverb: the reverb node: mono, wet only (ReverbKernel). Room size glides once per
// block over the morph time; damping takes effect at the next block. Lengthening the lines
// (zmDXBufferincrease) allocates them off the audio thread and switches to them at the start of
// a cycle; until then every line stays within the memory it has.
// Thread: setters, messages, stream operations, Timer1 and MorphStop on the GUI thread (may
// allocate); GetOutput, Process and ApplyChanges on the audio thread while running (lock-free, no
// allocation), on the GUI thread while stopped.
#pragma once

#include "engine/AudioHandover.h"
#include "engine/TzmDXTransInput.h"
#include "nodes/ReverbKernel.h"

#include <atomic>
#include <memory>
#include <string>

namespace nd {

class TzmDXTransReverb : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    // The deferred change that resizes every line.
    static constexpr int kResizeFlag = 1;

    explicit TzmDXTransReverb(Component* owner);
    ~TzmDXTransReverb() override;

    // 0 .. 1; from 0.97 on the tail is frozen. Values outside 0 .. 1 (or no number) and the
    // current value are ignored; sends the new value under zmDXRoomSizeMessage (undoable).
    double zmDXRoomsize() const { return roomsize_.load(std::memory_order_relaxed); }
    void SetzmDXRoomsize(double roomSize);
    // 0 .. 1, the same rules; sends under zmDXDampMessage.
    double zmDXDamp() const { return damp_.load(std::memory_order_relaxed); }
    void SetzmDXDamp(double damp);
    // Samples added to every line's length; negative values are ignored, values above
    // kMaxReverbIncrease (EngineLimits.h) held at it. Clears the tail at the next cycle. Not
    // undoable and not stored in sheets.
    std::int32_t zmDXBufferincrease() const { return increase_.load(std::memory_order_relaxed); }
    void SetzmDXBufferincrease(std::int32_t increase);
    std::string zmDXRoomSizeMessage() const { return roomSizeMessage_.Str(); }
    void SetzmDXRoomSizeMessage(const std::string& name)
    {
        ChangeValue(roomSizeMessage_, ShortString(name));
    }
    std::string zmDXDampMessage() const { return dampMessage_.Str(); }
    void SetzmDXDampMessage(const std::string& name)
    {
        ChangeValue(dampMessage_, ShortString(name));
    }

    // The room size actually used, gliding toward zmDXRoomsize.
    double GlidedRoomsize() const { return glidedRoom_.load(std::memory_order_relaxed); }
    // The lines and coefficients (audio thread while running).
    const ReverbKernel& Kernel() const { return *kernel_; }

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void ApplyChanges(TDXPending pending) override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    // Also frees replaced lines.
    void Timer1() override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    void SwitchToOfferedLines() noexcept;

    std::atomic<double> roomsize_ { 0.5 };
    std::atomic<double> damp_ { 0.0 };
    std::atomic<std::int32_t> increase_ { 0 };
    std::int32_t increasePlanned_ = 0; // GUI: what the lines have memory for once offers are taken
    TDXMsgString roomSizeMessage_ = "M_ValueDouble";
    TDXMsgString dampMessage_ = "M_ValueDouble";

    std::atomic<double> glidedRoom_ { 0.5 };
    std::unique_ptr<ReverbKernel> kernel_; // replaced where the lines are resized
    double appliedRoom_ = 0.5; // audio thread: what the coefficients were made for
    double appliedDamp_ = 0.0;
    AudioHandover<ReverbKernel> handover_;
};

} // namespace nd
