// TzmDXIn: delivers one capture channel of a device as a block. It is not a member of the
// device's list; its block size and rate come from the nodes that pull it.
// Thread: GetOutput on the audio thread (lock-free, no allocation); properties on the GUI thread.
#pragma once

#include "engine/TzmDXTrans.h"

namespace nd {

class TzmDXDSPCustom;

class TzmDXIn : public TzmDXTrans {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXIn(Component* owner);
    ~TzmDXIn() override;

    TzmDXDSPCustom* zmDXDSP() const { return device_.load(std::memory_order_relaxed); }
    void SetzmDXDSP(TzmDXDSPCustom* device);
    TDXChannel zmDXChannel() const { return channel_.load(std::memory_order_relaxed); }
    void SetzmDXChannel(TDXChannel channel);

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Notification(Component* component, Operation operation) override;

private:
    // Read by the audio thread: binding while running must not tear the pointer.
    std::atomic<TzmDXDSPCustom*> device_ { nullptr };
    std::atomic<TDXChannel> channel_ { 0 };
    bool delivered_ = false; // audio thread
};

} // namespace nd
