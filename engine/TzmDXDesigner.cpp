/*
 * Publishes the designer's four display flags as Boolean properties on top of the TzmDXCustomTimer
 * class info, with each setter routing its change through ChangeValue; the getters are inline in
 * the header.
 */
#include "engine/TzmDXDesigner.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmDXDesigner::StaticClassInfo()
{
    // A function-local static, built once on the first call, so every caller gets the same
    // ClassInfo object.
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXDesigner>("TzmDXDesigner", &TzmDXCustomTimer::StaticClassInfo())
              .Boolean("zmDXShow", &TzmDXDesigner::zmDXShow, &TzmDXDesigner::SetzmDXShow)
              .Boolean("zmDXRealTimeOnly", &TzmDXDesigner::zmDXRealTimeOnly,
                  &TzmDXDesigner::SetzmDXRealTimeOnly)
              .Boolean("zmDXShowStream", &TzmDXDesigner::zmDXShowStream,
                  &TzmDXDesigner::SetzmDXShowStream)
              .Boolean("zmDXShowTangle", &TzmDXDesigner::zmDXShowTangle,
                  &TzmDXDesigner::SetzmDXShowTangle)
              .Build();
    return info;
}

TzmDXDesigner::TzmDXDesigner(Component* owner)
    : TzmDXCustomTimer(owner)
{
}

// Each setter hands its field and the new value to ChangeValue instead of assigning the field
// directly.
void TzmDXDesigner::SetzmDXShow(bool show) { ChangeValue(show_, show); }

void TzmDXDesigner::SetzmDXRealTimeOnly(bool realTimeOnly)
{
    ChangeValue(realTimeOnly_, realTimeOnly);
}

void TzmDXDesigner::SetzmDXShowStream(bool show) { ChangeValue(showStream_, show); }

void TzmDXDesigner::SetzmDXShowTangle(bool show) { ChangeValue(showTangle_, show); }

} // namespace nd
