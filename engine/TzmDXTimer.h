// TzmDXTimer: the program's graphics timer; every tick sends "M_Timer1" and then "M_Timer2".
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmDXCustomTimer.h"

namespace nd {

class TzmDXTimer : public TzmDXCustomTimer {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTimer(Component* owner);

    void DoTimer() override;
};

} // namespace nd
