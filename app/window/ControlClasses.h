// The published properties of the engine controls that window layouts and language texts set
// by name (slider sizes, group buttons, display texts), as class descriptions.
// Thread: GUI.
#pragma once

#include "engine/ClassInfo.h"

class QObject;

namespace nd {

// The description of object's control class, its bases' properties included; null when object
// is no engine control with published properties.
const ClassInfo* ControlClassInfo(const QObject& object);

} // namespace nd
