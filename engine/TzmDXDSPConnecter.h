// TzmDXDSPConnecter: a node bound to a device; binding hands the device's block size, rate and
// running state to it and to everything upstream.
// Thread: GUI; may allocate (binding changes the device's cycle plan).
#pragma once

#include "engine/TzmDXTransMultiChannel.h"

namespace nd {

class TzmDXDSPCustom;

class TzmDXDSPConnecter : public TzmDXTransMultiChannel {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXDSPConnecter(Component* owner);
    ~TzmDXDSPConnecter() override;

    TzmDXDSPCustom* zmDXDSP() const { return device_; }
    void SetzmDXDSP(TzmDXDSPCustom* device);

    void Notification(Component* component, Operation operation) override;

private:
    TzmDXDSPCustom* device_ = nullptr;
};

} // namespace nd
