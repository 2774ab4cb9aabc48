#include "devices/DeviceClasses.h"

#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/ClassInfo.h"

namespace nd {

// A plain list: add each new concrete device class here.
void RegisterDeviceClasses()
{
    ClassRegistry::Register(TzmDXDSP::StaticClassInfo());
    ClassRegistry::Register(TzmDXASIO::StaticClassInfo());
}

} // namespace nd
