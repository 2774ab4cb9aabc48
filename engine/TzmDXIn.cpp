/*
 * Reads one capture channel of a bound device into the node's own buffer at most once per cycle,
 * and keeps that binding in step with the device's lifetime. SetzmDXDSP and the destructor add and
 * remove the free notification. Notification clears the pointer when the device is removed, after
 * which GetOutput returns null.
 */
#include "engine/TzmDXIn.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXDSPCustom.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXIn::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXIn>("TzmDXIn", &TzmDXTrans::StaticClassInfo())
              .Integer("zmDXChannel", &TzmDXIn::zmDXChannel, &TzmDXIn::SetzmDXChannel)
              .Build();
    return info;
}

TzmDXIn::TzmDXIn(Component* owner)
    : TzmDXTrans(owner)
{
}

TzmDXIn::~TzmDXIn()
{
    // Unregisters so the device holds no notification for a node that no longer exists.
    if (TzmDXDSPCustom* device = zmDXDSP())
        RemoveFreeNotification(device);
}

void TzmDXIn::SetzmDXDSP(TzmDXDSPCustom* device)
{
    TzmDXDSPCustom* old = zmDXDSP();
    // Binding the same device again does nothing, so no second free notification is added and
    // designers are not notified.
    if (device == old)
        return;
    if (old)
        RemoveFreeNotification(old);
    device_.store(device, std::memory_order_relaxed);
    if (device)
        FreeNotification(device);
    NotifyDesigners();
}

void TzmDXIn::SetzmDXChannel(TDXChannel channel) { ChangeValue(channel_, ClampChannel(channel)); }

const std::int32_t* TzmDXIn::GetOutput(int count, bool toggle)
{
    TzmDXDSPCustom* device = zmDXDSP();
    if (!device)
        return nullptr;
    // The toggle flips once per cycle, so a second pull in the same cycle returns the block
    // already read. For example, two nodes pull with toggle true: the first reads the device, the
    // second gets Buffer() as it is.
    if (toggle != LastToggle()) {
        SetLastToggle(toggle);
        // Never past what is allocated now, whatever size was asked for.
        const int samples = std::min(count, AllocatedSamples());
        // A count of 0 or no allocated buffer gives samples 0, and every pull returns null until
        // the toggle changes.
        delivered_ = samples > 0;
        if (delivered_)
            device->ReadInput(Buffer(), samples, delivered_, zmDXChannel());
        SetzmDXOutputReady(true);
    }
    return delivered_ ? Buffer() : nullptr;
}

void TzmDXIn::Notification(Component* component, Operation operation)
{
    TzmDXTrans::Notification(component, operation);
    TzmDXDSPCustom* device = zmDXDSP();
    // The base class handles the notification first, and only the removal of the bound device
    // clears the binding.
    if (operation == Operation::Remove && device && component == static_cast<Component*>(device))
        device_.store(nullptr, std::memory_order_relaxed);
}

} // namespace nd
