// TzmDXOut: delivers the block of its single input to one output channel of its device. It keeps
// no block of its own: the device takes the input's block directly.
// Thread: GetOutput on the audio thread (lock-free, no allocation); properties on the GUI thread.
#pragma once

#include "engine/TzmDXDSPConnecter.h"

#include <atomic>

namespace nd {

class TzmDXOut : public TzmDXDSPConnecter {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXOut(Component* owner);

    TDXChannel zmDXChannel() const { return channel_; }
    void SetzmDXChannel(TDXChannel channel);
    // The block the device took in the current cycle; nil when none.
    const std::int32_t* DeliveredBlock() const
    {
        return delivered_.load(std::memory_order_relaxed);
    }

    bool IsSink() const override { return true; }
    const std::int32_t* GetOutput(int count, bool toggle) override;
    // GetOutput, remembering what was delivered (the device's pull).
    const std::int32_t* PullForDevice(int count, bool toggle) noexcept;

private:
    TDXChannel channel_ = 0;
    std::atomic<const std::int32_t*> delivered_ { nullptr };
};

} // namespace nd
