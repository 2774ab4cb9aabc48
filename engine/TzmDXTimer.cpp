/*
 * Describes TzmDXTimer's published properties (enabled, interval, priority, thread run) together
 * with the shared messager-link properties. On each tick it runs the base tick, then broadcasts
 * two fixed message names.
 */
#include "engine/TzmDXTimer.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"

namespace nd {

const ClassInfo& TzmDXTimer::StaticClassInfo()
{
    // A lambda is used because AddMessagerLinkProperties adds to the builder as a separate
    // statement before Build.
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXTimer> b("TzmDXTimer", &TzmDXCustomTimer::StaticClassInfo());
        b.Boolean("zmDXEnabled", &TzmDXTimer::zmDXEnabled, &TzmDXTimer::SetzmDXEnabled)
            .Integer("zmDXInterval", &TzmDXTimer::zmDXInterval, &TzmDXTimer::SetzmDXInterval)
            .Enumeration("zmDXPriority", &TzmDXTimer::zmDXPriority, &TzmDXTimer::SetzmDXPriority,
                { std::begin(kThreadPriorityNames), std::end(kThreadPriorityNames) })
            .Boolean("zmDXThreadRun", &TzmDXTimer::zmDXThreadRun, &TzmDXTimer::SetzmDXThreadRun);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTimer::TzmDXTimer(Component* owner)
    : TzmDXCustomTimer(owner, 50)
{
}

void TzmDXTimer::DoTimer()
{
    TzmDXCustomTimer::DoTimer();
    // M_Timer1 goes out first; TzmDXTrans::MessageReceive answers that name by calling Timer1.
    zmDXMessagerLink().SendName("M_Timer1");
    zmDXMessagerLink().SendName("M_Timer2");
}

} // namespace nd
