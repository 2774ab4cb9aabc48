/*
 * Binds a node to one device. Binding joins the device's member list, rebuilds its cycle plan and
 * copies its block size, rate and running state into the node; unbinding leaves the old list and
 * rebuilds that device's plan.
 */
#include "engine/TzmDXDSPConnecter.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXDSPCustom.h"

namespace nd {

const ClassInfo& TzmDXDSPConnecter::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXDSPConnecter>(
        "TzmDXDSPConnecter", &TzmDXTransMultiChannel::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXDSPConnecter::TzmDXDSPConnecter(Component* owner)
    : TzmDXTransMultiChannel(owner)
{
}

// Unbinding here takes this node out of the device's plan before the node is gone.
TzmDXDSPConnecter::~TzmDXDSPConnecter() { SetzmDXDSP(nullptr); }

void TzmDXDSPConnecter::SetzmDXDSP(TzmDXDSPCustom* device)
{
    if (device == device_)
        return;
    if (device_) {
        device_->RemoveListMember(this);
        RemoveFreeNotification(device_);
        device_->MembersChanged();
    }
    device_ = device;
    if (!device_)
        return;
    // Requested so the device's destruction reaches Notification, which clears device_ without
    // calling into the device.
    FreeNotification(device_);
    device_->AddListMember(this);
    device_->MembersChanged();
    SetzmDXSampleCountDSP(device_->GetzmDXSampleCountDSP());
    SetzmDXSampleRate(device_->GetzmDXSampleRate());
    SetRunning(device_->GetzmDXDSPOn());
}

void TzmDXDSPConnecter::Notification(Component* component, Operation operation)
{
    TzmDXTransMultiChannel::Notification(component, operation);
    if (operation == Operation::Remove && device_ && component == static_cast<Component*>(device_))
        device_ = nullptr;
}

} // namespace nd
