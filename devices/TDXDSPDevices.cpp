/*
 * Forwards pair device numbers to the owning device's input or output accessors, chosen by
 * inputs_; without an owner, reads give kDXDeviceNone and writes are dropped.
 */
#include "devices/TDXDSPDevices.h"

#include "devices/TzmDXDSP.h"

namespace nd {

int TDXDSPDevices::zmDXDevice(int index) const
{
    if (!owner_)
        return kDXDeviceNone;
    return inputs_ ? owner_->GetInputDeviceNo(index) : owner_->GetOutputDeviceNo(index);
}

void TDXDSPDevices::SetzmDXDevice(int index, int deviceNo)
{
    if (!owner_)
        return;
    if (inputs_)
        owner_->SetInputDeviceNo(index, deviceNo);
    else
        owner_->SetOutputDeviceNo(index, deviceNo);
}

} // namespace nd
