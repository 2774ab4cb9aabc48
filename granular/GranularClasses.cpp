#include "granular/GranularClasses.h"

#include "engine/ClassInfo.h"
#include "granular/TzmDXTransCloud.h"

namespace nd {

// A plain list: add each new concrete granular class here.
void RegisterGranularClasses() { ClassRegistry::Register(TzmDXTransCloud::StaticClassInfo()); }

} // namespace nd
