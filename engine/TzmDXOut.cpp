/*
 * Passes the first input's block to the device unchanged. PullForDevice also stores that block so
 * DeliveredBlock can report it for the cycle. A channel change tells the bound device that its
 * members changed.
 */
#include "engine/TzmDXOut.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXDSPCustom.h"

namespace nd {

const ClassInfo& TzmDXOut::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXOut>("TzmDXOut", &TzmDXDSPConnecter::StaticClassInfo())
              .Integer("zmDXChannel", &TzmDXOut::zmDXChannel, &TzmDXOut::SetzmDXChannel)
              .Build();
    return info;
}

TzmDXOut::TzmDXOut(Component* owner)
    : TzmDXDSPConnecter(owner)
{
    SetMaxInputs(1);
}

void TzmDXOut::SetzmDXChannel(TDXChannel channel)
{
    // MembersChanged is called only when the clamped channel really changed and a device is bound.
    if (ChangeValue(channel_, ClampChannel(channel)) && zmDXDSP())
        zmDXDSP()->MembersChanged();
}

const std::int32_t* TzmDXOut::GetOutput(int count, bool toggle)
{
    SetLastToggle(toggle);
    const std::int32_t* block = nullptr;
    // Having no input or an empty first slot returns null, but the node is still marked ready for
    // the cycle.
    if (InputCount() > 0 && Input(0))
        block = Input(0)->GetOutput(count, toggle);
    SetzmDXOutputReady(true);
    return block;
}

const std::int32_t* TzmDXOut::PullForDevice(int count, bool toggle) noexcept
{
    const std::int32_t* block = GetOutput(count, toggle);
    // A relaxed store: only the pointer value itself is published.
    delivered_.store(block, std::memory_order_relaxed);
    return block;
}

} // namespace nd
