// TzmDXTrackFieldSimpleCustom, TzmDXTrackFieldMessager: the X/Y field's layers between the painted
// field and its message binding. The link and the receive slot come from TzmDXGraphicControl;
// these layers keep the class names hubs, forms and the gallery address the field by.
// Thread: GUI; MessageReceive may run on the sender's thread.
#pragma once

#include "visual/TzmDXTrackFieldCustom.h"

namespace nd {

class TzmDXTrackFieldSimpleCustom : public TzmDXTrackFieldCustom {
public:
    using TzmDXTrackFieldCustom::TzmDXTrackFieldCustom;
};

class TzmDXTrackFieldMessager : public TzmDXTrackFieldSimpleCustom {
public:
    using TzmDXTrackFieldSimpleCustom::TzmDXTrackFieldSimpleCustom;
};

} // namespace nd
